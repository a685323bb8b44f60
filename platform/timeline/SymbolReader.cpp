// Reads an asset library's symbols.json: clip, graphic and sound classes.
#include "platform/timeline/SymbolReader.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Frames beyond this are refused as a broken file rather than allocated.
constexpr int kMaxFrames = 100000;

class Reader {
 public:
  explicit Reader(std::vector<std::string>* warnings) : warnings_(warnings) {}

  void warn(std::string text) {
    if (warnings_) warnings_->push_back(std::move(text));
  }

  static bool number(const Json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
  }

  bool color(const Json& j, uint32_t& out) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
      out = static_cast<uint32_t>(j.get<int64_t>()) & 0xFFFFFF;
      return true;
    }
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (s.size() == 7 && s[0] == '#') {
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        if (end && *end == '\0') {
          out = static_cast<uint32_t>(v) & 0xFFFFFF;
          return true;
        }
      }
    }
    return false;
  }

  std::optional<std::vector<double>> numbers(const Json& j, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return std::nullopt;
    std::vector<double> v;
    for (const auto& x : j) {
      if (!x.is_number()) return std::nullopt;
      v.push_back(x.get<double>());
    }
    return v;
  }

  bool stops(const Json& j, std::vector<GradientStop>& out) {
    if (!j.is_array() || j.empty()) return false;
    for (const auto& s : j) {
      if (!s.is_array() || s.size() < 2 || !s[0].is_number()) return false;
      GradientStop stop;
      stop.offset = std::clamp(s[0].get<double>(), 0.0, 1.0);
      if (!color(s[1], stop.color)) return false;
      if (s.size() > 2 && s[2].is_number()) stop.alpha = s[2].get<double>();
      out.push_back(stop);
    }
    return true;
  }

  bool fill(const Json& j, Fill& out) {
    out = {};
    uint32_t c = 0;
    if (color(j, c)) {
      out.kind = Fill::Kind::Solid;
      out.color = c;
      return true;
    }
    if (!j.is_object()) return false;
    if (auto it = j.find("color"); it != j.end()) {
      if (!color(*it, out.color)) return false;
      out.kind = Fill::Kind::Solid;
      number(j, "alpha", out.alpha);
      return true;
    }
    if (auto it = j.find("linear"); it != j.end()) {
      auto v = numbers(*it, 4, 4);
      if (!v || !stops(j.value("stops", Json()), out.stops)) return false;
      out.kind = Fill::Kind::Linear;
      out.from = {(*v)[0], (*v)[1]};
      out.to = {(*v)[2], (*v)[3]};
      return true;
    }
    if (auto it = j.find("radial"); it != j.end()) {
      auto v = numbers(*it, 3, 5);
      if (!v || v->size() == 4 || !stops(j.value("stops", Json()), out.stops)) return false;
      out.kind = Fill::Kind::Radial;
      out.center = {(*v)[0], (*v)[1]};
      out.radius = (*v)[2];
      out.focal = v->size() == 5 ? Point{(*v)[3], (*v)[4]} : out.center;
      return true;
    }
    return false;
  }

  bool path(const Json& j, std::vector<PathOp>& out) {
    if (!j.is_array()) return false;
    for (const auto& op : j) {
      if (!op.is_array() || op.empty() || !op[0].is_string()) return false;
      const std::string k = op[0].get<std::string>();
      std::vector<double> v;
      for (size_t i = 1; i < op.size(); ++i) {
        if (!op[i].is_number()) return false;
        v.push_back(op[i].get<double>());
      }
      PathOp p;
      if (k == "M" && v.size() == 2) {
        p = {PathOp::Kind::Move, {v[0], v[1]}, {}, {}};
      } else if (k == "L" && v.size() == 2) {
        p = {PathOp::Kind::Line, {v[0], v[1]}, {}, {}};
      } else if (k == "Q" && v.size() == 4) {
        p = {PathOp::Kind::Quad, {v[2], v[3]}, {v[0], v[1]}, {}};
      } else if (k == "C" && v.size() == 6) {
        p = {PathOp::Kind::Cubic, {v[4], v[5]}, {v[0], v[1]}, {v[2], v[3]}};
      } else if (k == "Z" && v.empty()) {
        p = {PathOp::Kind::Close, {}, {}, {}};
      } else {
        return false;
      }
      out.push_back(p);
    }
    return !out.empty() && out.front().kind == PathOp::Kind::Move;
  }

  bool shapeItem(const Json& j, ShapeItem& it) {
    if (!j.is_object()) return false;
    if (auto r = j.find("rect"); r != j.end()) {
      auto v = numbers(*r, 4, 4);
      if (!v) return false;
      it.kind = ShapeItem::Kind::Rect;
      it.rect = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
    } else if (auto rr = j.find("roundRect"); rr != j.end()) {
      auto v = numbers(*rr, 5, 6);
      if (!v) return false;
      it.kind = ShapeItem::Kind::RoundRect;
      it.rect = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
      it.radiusX = (*v)[4] / 2;
      it.radiusY = (v->size() == 6 ? (*v)[5] : (*v)[4]) / 2;
    } else if (auto c = j.find("circle"); c != j.end()) {
      auto v = numbers(*c, 3, 3);
      if (!v) return false;
      it.kind = ShapeItem::Kind::Ellipse;
      it.rect = {(*v)[0] - (*v)[2], (*v)[1] - (*v)[2], 2 * (*v)[2], 2 * (*v)[2]};
    } else if (auto e = j.find("ellipse"); e != j.end()) {
      auto v = numbers(*e, 4, 4);
      if (!v) return false;
      it.kind = ShapeItem::Kind::Ellipse;
      it.rect = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
    } else if (auto p = j.find("path"); p != j.end()) {
      it.kind = ShapeItem::Kind::Path;
      if (!path(*p, it.path)) return false;
    } else {
      return false;
    }
    if (auto f = j.find("fill"); f != j.end() && !fill(*f, it.fill)) return false;
    if (auto s = j.find("stroke"); s != j.end()) {
      if (!s->is_object()) return false;
      it.stroke.enabled = true;
      number(*s, "width", it.stroke.width);
      number(*s, "alpha", it.stroke.alpha);
      if (auto sc = s->find("color"); sc != s->end() && !color(*sc, it.stroke.color)) return false;
    }
    return true;
  }

  bool text(const Json& j, TextFieldSettings& t) {
    if (!j.is_object()) return false;
    if (auto it = j.find("text"); it != j.end() && it->is_string()) t.text = it->get<std::string>();
    if (auto it = j.find("font"); it != j.end() && it->is_string()) t.font = it->get<std::string>();
    number(j, "size", t.size);
    if (auto it = j.find("bold"); it != j.end() && it->is_boolean()) t.bold = it->get<bool>();
    if (auto it = j.find("align"); it != j.end() && it->is_string())
      t.align = TextField::alignFromName(it->get<std::string>());
    if (auto it = j.find("color"); it != j.end() && !color(*it, t.color)) return false;
    number(j, "width", t.width);
    number(j, "height", t.height);
    if (auto it = j.find("multiline"); it != j.end() && it->is_boolean()) t.multiline = it->get<bool>();
    if (auto it = j.find("wordWrap"); it != j.end() && it->is_boolean()) t.wordWrap = it->get<bool>();
    if (auto it = j.find("shrinkToFit"); it != j.end() && it->is_boolean()) t.shrinkToFit = it->get<bool>();
    number(j, "letterSpacing", t.letterSpacing);
    return true;
  }

  // A key's values over the previous key's.
  bool key(const Json& j, const KeyFrame& previous, KeyFrame& k, const std::string& where) {
    if (!j.is_object()) return false;
    k.placement = previous.placement;
    k.ease = nullptr;
    Placement& p = k.placement;
    number(j, "x", p.x);
    number(j, "y", p.y);
    number(j, "scaleX", p.scaleX);
    number(j, "scaleY", p.scaleY);
    number(j, "rotation", p.rotation);
    double alpha = p.color.alphaMultiplier;
    const bool hasAlpha = number(j, "alpha", alpha);
    if (auto t = j.find("tint"); t != j.end()) {
      uint32_t c = 0;
      double amount = 1;
      if (!t->is_object() || !color(t->value("color", Json()), c)) return false;
      number(*t, "amount", amount);
      p.color = ColorTransform::tint(c, std::clamp(amount, 0.0, 1.0), alpha);
    } else if (hasAlpha) {
      p.color.alphaMultiplier = alpha;
    }
    if (auto e = j.find("ease"); e != j.end()) {
      if (!e->is_string()) return false;
      k.ease = Ease::byName(e->get<std::string>());
      if (!k.ease) warn(fmt::format("{}: unknown ease \"{}\", the key holds", where, e->get<std::string>()));
    }
    return true;
  }

  bool child(const Json& j, ClipChild& c, const std::string& clipName, int& lastFrame) {
    if (!j.is_object()) return false;
    if (auto n = j.find("name"); n != j.end() && n->is_string()) c.name = n->get<std::string>();
    const std::string where = fmt::format("class {}, child {}", clipName, c.name.empty() ? "(unnamed)" : c.name);
    if (auto cl = j.find("class"); cl != j.end()) {
      if (!cl->is_string()) return false;
      c.kind = ClipChild::Kind::Class;
      c.className = cl->get<std::string>();
    } else if (auto sh = j.find("shape"); sh != j.end()) {
      if (!sh->is_array()) return false;
      c.kind = ClipChild::Kind::Shape;
      for (const auto& item : *sh) {
        ShapeItem it;
        if (!shapeItem(item, it)) {
          warn(fmt::format("{}: a shape item is not readable and is left out", where));
          continue;
        }
        c.shape.push_back(std::move(it));
      }
    } else if (auto tx = j.find("text"); tx != j.end()) {
      c.kind = ClipChild::Kind::Text;
      if (!text(*tx, c.text)) return false;
    } else {
      c.kind = ClipChild::Kind::Empty;
    }
    double from = 1, to = -1;
    number(j, "from", from);
    number(j, "to", to);
    c.from = std::max(1, static_cast<int>(from));
    c.to = static_cast<int>(to);  // -1: up to the last frame
    lastFrame = std::max(lastFrame, std::max(c.from, c.to));

    KeyFrame previous;
    if (auto ks = j.find("keys"); ks != j.end()) {
      if (!ks->is_array()) return false;
      for (const auto& kj : *ks) {
        KeyFrame k;
        double frame = c.keys.empty() ? c.from : previous.frame;
        if (!kj.is_object() || !number(kj, "frame", frame)) {
          if (!kj.is_object()) return false;
        }
        if (!key(kj, previous, k, where)) return false;
        k.frame = std::max(1, static_cast<int>(frame));
        lastFrame = std::max(lastFrame, k.frame);
        c.keys.push_back(k);
        previous = k;
      }
      std::stable_sort(c.keys.begin(), c.keys.end(),
                       [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    }
    if (c.keys.empty()) {
      KeyFrame k;
      if (!key(j, previous, k, where)) return false;
      k.ease = nullptr;
      k.frame = c.from;
      c.keys.push_back(k);
    }
    return true;
  }

  bool action(const std::string& text, FrameAction& a) {
    std::istringstream in(text);
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "stop" && arg.empty()) {
      a.kind = FrameAction::Kind::Stop;
    } else if (verb == "play" && arg.empty()) {
      a.kind = FrameAction::Kind::Play;
    } else if (verb == "mouseOff" && arg.empty()) {
      a.kind = FrameAction::Kind::PointerOff;
    } else if (verb == "mouseOn" && arg.empty()) {
      a.kind = FrameAction::Kind::PointerOn;
    } else if ((verb == "gotoAndStop" || verb == "gotoAndPlay") && !arg.empty()) {
      a.kind = verb == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
      char* end = nullptr;
      const long f = std::strtol(arg.c_str(), &end, 10);
      if (end && *end == '\0') {
        a.frame = static_cast<int>(f);
      } else {
        a.label = arg;
      }
    } else {
      return false;
    }
    return true;
  }

  std::optional<ClipDefinition> clip(const Json& j, const std::string& name) {
    ClipDefinition d;
    d.name = name;
    int lastFrame = 1;
    if (auto ls = j.find("labels"); ls != j.end()) {
      if (ls->is_object()) {
        for (const auto& [label, frame] : ls->items()) {
          if (!frame.is_number_integer() || frame.get<int64_t>() < 1 || frame.get<int64_t>() > kMaxFrames) {
            warn(fmt::format("class {}: label {} has no usable frame", name, label));
            continue;
          }
          d.labels.push_back({label, frame.get<int>()});
        }
      } else {
        warn(fmt::format("class {}: labels are not an object", name));
      }
    }
    std::stable_sort(d.labels.begin(), d.labels.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    for (const auto& l : d.labels) lastFrame = std::max(lastFrame, l.frame);

    if (auto as = j.find("actions"); as != j.end() && as->is_object()) {
      for (const auto& [frameText, list] : as->items()) {
        char* end = nullptr;
        const long f = std::strtol(frameText.c_str(), &end, 10);
        if (!end || *end != '\0' || f < 1 || f > kMaxFrames) {
          warn(fmt::format("class {}: actions on \"{}\" are not on a frame", name, frameText));
          continue;
        }
        Json items = list.is_string() ? Json::array({list}) : list;
        if (!items.is_array()) continue;
        for (const auto& item : items) {
          FrameAction a;
          if (!item.is_string() || !action(item.get<std::string>(), a)) {
            warn(fmt::format("class {}: unknown action on frame {}", name, f));
            continue;
          }
          d.actions[static_cast<int>(f)].push_back(a);
        }
        lastFrame = std::max(lastFrame, static_cast<int>(f));
      }
    }

    if (auto cs = j.find("children"); cs != j.end() && cs->is_array()) {
      for (const auto& cj : *cs) {
        ClipChild c;
        if (!child(cj, c, name, lastFrame)) {
          warn(fmt::format("class {}: a child is not readable and is left out", name));
          continue;
        }
        d.children.push_back(std::move(c));
      }
    }

    double frames = lastFrame;
    if (number(j, "frames", frames) && (frames < 1 || frames > kMaxFrames)) {
      warn(fmt::format("class {}: {} frames is not a usable count", name, frames));
      frames = lastFrame;
    }
    d.totalFrames = std::clamp(static_cast<int>(frames), 1, kMaxFrames);
    for (auto& c : d.children) {
      if (c.to < 0 || c.to > d.totalFrames) c.to = d.totalFrames;
      c.from = std::min(c.from, d.totalFrames);
      if (c.to < c.from) c.to = c.from;
    }
    return d;
  }

 private:
  std::vector<std::string>* warnings_;
};

}  // namespace

std::optional<std::vector<Symbol>> SymbolReader::read(std::string_view json, std::string& error,
                                                      std::vector<std::string>* warnings) {
  const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("classes") || !doc["classes"].is_array()) {
    error = "no \"classes\" list";
    return std::nullopt;
  }
  Reader reader(warnings);
  std::vector<Symbol> out;
  for (const auto& cj : doc["classes"]) {
    if (!cj.is_object() || !cj.contains("name") || !cj["name"].is_string() || cj["name"].get<std::string>().empty()) {
      reader.warn("a class without a name is left out");
      continue;
    }
    const std::string name = cj["name"].get<std::string>();
    if (auto g = cj.find("graphic"); g != cj.end()) {
      if (!g->is_string()) {
        reader.warn(fmt::format("class {}: the graphic is not a file name", name));
        continue;
      }
      GraphicSymbol s{name, g->get<std::string>(), 0, 0};
      if (auto r = cj.find("registration"); r != cj.end()) {
        auto v = reader.numbers(*r, 2, 2);
        if (!v) {
          reader.warn(fmt::format("class {}: the registration point is not two numbers", name));
        } else {
          s.registrationX = (*v)[0];
          s.registrationY = (*v)[1];
        }
      }
      out.emplace_back(std::move(s));
    } else if (auto snd = cj.find("sound"); snd != cj.end()) {
      if (!snd->is_string()) {
        reader.warn(fmt::format("class {}: the sound is not a file name", name));
        continue;
      }
      out.emplace_back(SoundSymbol{name, snd->get<std::string>()});
    } else if (auto d = reader.clip(cj, name)) {
      out.emplace_back(std::move(*d));
    }
  }
  return out;
}

const std::string& SymbolReader::nameOf(const Symbol& symbol) {
  return std::visit([](const auto& s) -> const std::string& { return s.name; }, symbol);
}

}  // namespace platform
