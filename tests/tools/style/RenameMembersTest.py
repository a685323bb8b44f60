#!/usr/bin/env python3
"""The member renamer of tools/style over small sources written to a temporary folder."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RENAMER = os.path.join(HERE, "..", "..", "..", "tools", "style", "rename_members.py")


def run(files):
    """Writes the files, runs the renamer over them twice; their texts after each run and the
    renamer's first report."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
        texts = []
        report = None
        for _ in range(2):
            out = subprocess.run([sys.executable, RENAMER, root], check=True, capture_output=True, text=True)
            report = report if report is not None else out.stdout
            result = {}
            for name in files:
                with open(os.path.join(root, name), encoding="utf-8") as handle:
                    result[name] = handle.read()
            texts.append(result)
        return texts[0], texts[1], report


class RenameMembersTest(unittest.TestCase):
    def test_code_is_renamed_literals_are_not(self):
        source = {
            "a/Button.h": (
                "class Button : public Base {\n"
                " public:\n"
                "  bool same(const Button& o) const { return o._skin == _skin && _count == 1'000; }\n"
                "  // _skin is the art; _skins is another word\n"
                "  void name() { log(\"_skin\", R\"x(_skin)x\", '_', u8\"_skin\"); _exit(0); }\n"
                "  void set(int _count);\n"
                " private:\n"
                "  int _skin = 0, _count{2};\n"
                "};\n"),
            "a/Button.cpp": "#include \"a/_skin.h\"\nvoid Button::set(int v) { _skin = v; this->_count = _mm_add(v); }\n",
        }
        first, second, report = run(source)
        self.assertEqual(first["a/Button.h"], (
            "class Button : public Base {\n"
            " public:\n"
            "  bool same(const Button& o) const { return o.skin_ == skin_ && count_ == 1'000; }\n"
            "  // skin_ is the art; _skins is another word\n"
            "  void name() { log(\"_skin\", R\"x(_skin)x\", '_', u8\"_skin\"); _exit(0); }\n"
            "  void set(int count_);\n"
            " private:\n"
            "  int skin_ = 0, count_{2};\n"
            "};\n"))
        self.assertEqual(first["a/Button.cpp"],
                         "#include \"a/_skin.h\"\nvoid Button::set(int v) { skin_ = v; this->count_ = _mm_add(v); }\n")
        self.assertEqual(first, second)
        self.assertIn("2 names", report)

    def test_collisions_are_left_as_they_are(self):
        cases = [
            # (what, sources, renamed)
            ("a derived class has the new name", {
                "Base.h": "class Base {\n protected:\n  int _size;\n};\n",
                "Derived.h": "class Derived : public Base {\n  int size_;\n  int get();\n};\n",
                "Derived.cpp": "int Derived::get() { return _size; }\n",
            }, False),
            ("a base lets the class see the new name", {
                "Base.h": "struct Base {\n  int size_;\n};\n",
                "Derived.h": "class Derived final : public ns::Base {\n  int _size;\n};\n",
            }, False),
            ("a file names both", {
                "Box.h": "class Box {\n  int _size;\n  int f(Other& o) { return o.size_ + _size; }\n};\n",
            }, False),
            ("a base's private member of the new name is out of sight", {
                "Base.h": "class Base {\n  int size_;\n};\n",
                "Derived.h": "class Derived : public Base {\n  int _size;\n};\n",
            }, True),
            ("an unrelated class has the new name", {
                "One.h": "class One {\n  int size_;\n};\n",
                "Two.h": "template <class T> class Two : public Base<T> {\n  int _size;\n};\n",
            }, True),
        ]
        for what, sources, renamed in cases:
            with self.subTest(what):
                first, _, report = run(sources)
                text = "".join(first.values())
                self.assertEqual("_size" not in text, renamed, text)
                self.assertEqual("collision" in report, not renamed, report)

    def test_only_class_members_are_renamed(self):
        source = {
            "f.cpp": ("enum Kind { _first, _second };\n"
                      "int _global = 0;\n"
                      "void f(int _arg) { int _local = _arg; auto s = S{._field = 1}; }\n"
                      "struct S {\n  int _field;\n  void g(int _param);\n};\n"),
        }
        first, _, _ = run(source)
        self.assertEqual(first["f.cpp"], source["f.cpp"].replace("_field", "field_"))


if __name__ == "__main__":
    unittest.main()
