#!/usr/bin/env python3
"""Renames data members spelled `_name` to `name_`, the code's one member style.

Reads every C++ file under the given roots, finds the data members declared in a class body
with a leading underscore, and rewrites each such identifier in code (never in string or
character literals; whole words in comments too, so they keep naming the member). A new name
that is already a member of the same class, of a base or of a derived class, or that a file
naming the old one names too, is a collision: the name is reported and left as it is. Running
it again changes nothing.

  rename_members.py [--dry-run] ROOT...
"""

import argparse
import os
import re
import sys

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
STRING_PREFIXES = {"R", "u8R", "uR", "UR", "LR", "u8", "u", "U", "L"}
OFF_STYLE = re.compile(r"^_[a-z][A-Za-z0-9]*$")
IDENT_START = re.compile(r"[A-Za-z_]")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
PP_NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|['A-Za-z0-9_.])*")
INCLUDE = re.compile(r"#\s*include\s*[<\"]([^>\"]+)[>\"]")


class Token:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end


def tokenize(src):
    """Tokens of a C++ source: ident, number, string, comment, directive, punct."""
    tokens = []
    i, n = 0, len(src)
    line_start = True
    while i < n:
        c = src[i]
        if c in " \t\r":
            i += 1
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            tokens.append(Token("comment", src[i:j], i, j))
            i = j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            tokens.append(Token("comment", src[i:j], i, j))
            i = j
            continue
        if c == "#" and line_start:
            m = INCLUDE.match(src, i)
            if m:
                # An include's path is no code.
                tokens.append(Token("directive", m.group(0), i, m.end()))
                i = m.end()
                line_start = False
                continue
            tokens.append(Token("punct", c, i, i + 1))
            i += 1
            line_start = False
            continue
        line_start = False
        if IDENT_START.match(c):
            m = IDENT.match(src, i)
            word = m.group(0)
            j = m.end()
            if j < n and src[j] == '"' and word in STRING_PREFIXES:
                end = string_end(src, j, raw=word.endswith("R"))
                tokens.append(Token("string", src[i:end], i, end))
                i = end
                continue
            if j < n and src[j] == "'" and word in ("u8", "u", "U", "L"):
                end = char_end(src, j)
                tokens.append(Token("string", src[i:end], i, end))
                i = end
                continue
            tokens.append(Token("ident", word, i, j))
            i = j
            continue
        if c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            m = PP_NUMBER.match(src, i)
            tokens.append(Token("number", m.group(0), i, m.end()))
            i = m.end()
            continue
        if c == '"':
            end = string_end(src, i, raw=False)
            tokens.append(Token("string", src[i:end], i, end))
            i = end
            continue
        if c == "'":
            end = char_end(src, i)
            tokens.append(Token("string", src[i:end], i, end))
            i = end
            continue
        if src.startswith("::", i) or src.startswith("->", i):
            tokens.append(Token("punct", src[i:i + 2], i, i + 2))
            i += 2
            continue
        tokens.append(Token("punct", c, i, i + 1))
        i += 1
    return tokens


def string_end(src, quote, raw):
    """End of the string literal whose opening quote is at `quote`."""
    if raw:
        paren = src.index("(", quote)
        closing = ")" + src[quote + 1:paren] + '"'
        return src.index(closing, paren) + len(closing)
    i = quote + 1
    while i < len(src) and src[i] != '"':
        i += 2 if src[i] == "\\" else 1
    return i + 1


def char_end(src, quote):
    i = quote + 1
    while i < len(src) and src[i] != "'":
        i += 2 if src[i] == "\\" else 1
    return i + 1


def class_head(head):
    """The name and the base names of the class a brace opens, or None for another brace."""
    words = [t.text for t in head]
    if any(w in ("enum", "(", "=", "return") for w in words):
        return None
    for k in range(len(head) - 1, -1, -1):
        if words[k] not in ("class", "struct", "union"):
            continue
        rest = words[k + 1:]
        name = rest[0] if rest and IDENT.fullmatch(rest[0]) else ""
        after = rest[1:] if name else rest
        if name and after and after[0] in (",", ">", "="):
            continue  # a template parameter
        bases, depth, current = [], 0, None
        if ":" in after:
            for w in after[after.index(":") + 1:]:
                if w == "<":
                    depth += 1
                elif w == ">":
                    depth -= 1
                elif depth == 0 and w == ",":
                    bases.append(current)
                    current = None
                elif depth == 0 and IDENT.fullmatch(w) and w not in ("public", "private", "protected", "virtual"):
                    current = w
            bases.append(current)
        return name, [b for b in bases if b]
    return None


def member_declarations(tokens):
    """(name, class, access) of the data members declared in a class, struct or union body,
    and the bases of each class."""
    code = [t for t in tokens if t.kind not in ("comment", "directive")]
    members, bases = set(), {}
    stack = []  # per open brace: the class name, or None for another brace
    access = []  # per open brace: the access in force
    parens = [0]  # paren/bracket depth inside the current brace
    head_start = 0  # first token since the last ; { or }
    for k, t in enumerate(code):
        if t.kind != "punct":
            if (t.kind == "ident" and stack and stack[-1] is not None and parens[-1] == 0
                    and k + 1 < len(code) and code[k + 1].text in (";", "=", "{", "[", ",", ":")
                    and not (k > 0 and code[k - 1].text in (".", "->", "::", "~"))):
                members.add((t.text, stack[-1], access[-1]))
            continue
        if t.text in ("(", "["):
            parens[-1] += 1
        elif t.text in (")", "]"):
            parens[-1] = max(0, parens[-1] - 1)
        elif t.text == "{":
            head = class_head(code[head_start:k])
            if head is not None:
                bases.setdefault(head[0], set()).update(head[1])
            stack.append(None if head is None else head[0])
            keyword = next((w.text for w in code[head_start:k] if w.text in ("class", "struct", "union")), "")
            access.append("private" if keyword == "class" else "public")
            parens.append(0)
            head_start = k + 1
        elif t.text == "}":
            if stack:
                stack.pop()
                parens.pop()
                access.pop()
            head_start = k + 1
        elif t.text == ";" and parens[-1] == 0:
            head_start = k + 1
        elif t.text == ":" and k > 0 and code[k - 1].text in ("public", "private", "protected"):
            head_start = k + 1
            if access:
                access[-1] = code[k - 1].text
    return members, bases


def sources(roots):
    for root in roots:
        for folder, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    yield os.path.normpath(os.path.join(folder, name))


def lineage(classes, bases):
    """The bases of the classes given, and the classes derived from them, each transitively."""
    ancestors, todo = set(), list(classes)
    while todo:
        for b in bases.get(todo.pop(), ()):
            if b not in ancestors:
                ancestors.add(b)
                todo.append(b)
    descendants, todo = set(), list(classes)
    while todo:
        c = todo.pop()
        for other, its_bases in bases.items():
            if c in its_bases and other not in descendants:
                descendants.add(other)
                todo.append(other)
    return ancestors, descendants


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dry-run", action="store_true", help="report, change no file")
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()

    files = list(sources(args.roots))
    texts, tokens = {}, {}
    for f in files:
        with open(f, encoding="utf-8") as handle:
            texts[f] = handle.read()
        tokens[f] = tokenize(texts[f])

    members, bases = set(), {}
    for f in files:
        found, its_bases = member_declarations(tokens[f])
        members |= found
        for c, b in its_bases.items():
            bases.setdefault(c, set()).update(b)
    owners = {}  # member name -> (class, access) of its declarations
    for name, owner, access in members:
        owners.setdefault(name, set()).add((owner, access))
    old_names = sorted(n for n in owners if OFF_STYLE.match(n))

    uses = {}  # identifier -> files that name it in code
    for f in files:
        for t in tokens[f]:
            if t.kind == "ident":
                uses.setdefault(t.text, set()).add(f)

    # The new name collides where it is already a member of the same class, of a derived class,
    # or of a base that lets the class see it; or where a file naming the old one names it too.
    renames, collisions = {}, []
    for old in old_names:
        new = old[1:] + "_"
        classes = {c for c, _ in owners[old]}
        ancestors, descendants = lineage(classes, bases)
        clash = sorted({c for c, access in owners.get(new, ())
                        if c in classes or c in descendants or (c in ancestors and access != "private")})
        clash += sorted(uses.get(new, set()) & uses.get(old, set()))
        if clash:
            collisions.append((old, new, clash))
        else:
            renames[old] = new

    changed_files = 0
    for f in files:
        text = texts[f]
        pieces, last = [], 0
        for t in tokens[f]:
            if t.kind == "ident" and t.text in renames:
                replacement = renames[t.text]
            elif t.kind == "comment" and any(old in t.text for old in renames):
                replacement = re.sub(r"(?<![A-Za-z0-9_])_[a-z][A-Za-z0-9]*(?![A-Za-z0-9_])",
                                     lambda m: renames.get(m.group(0), m.group(0)), t.text)
            else:
                continue
            pieces.append(text[last:t.start])
            pieces.append(replacement)
            last = t.end
        if not pieces:
            continue
        pieces.append(text[last:])
        result = "".join(pieces)
        if result != text:
            changed_files += 1
            if not args.dry_run:
                with open(f, "w", encoding="utf-8") as handle:
                    handle.write(result)

    print(f"members renamed: {len(renames)} names in {changed_files} files")
    for old, new, clash in collisions:
        print(f"collision, left as it is: {old} -> {new} already named in {', '.join(clash)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
