#!/usr/bin/env python3
"""Checks the user manual in docs/manual as a reader and the help window rely on it.

    check-manual.py MANUAL_DIR          check the manual; exit 1 with one line per fault
    check-manual.py --self-test MANUAL_DIR
                                        break a copy of the manual in each way the check must
                                        catch, and fail if one of them passes

What is checked:
- every page of the layout exists in English (en/) and in Ukrainian (uk/), and no other page;
- the two languages have the same headings: the same number, at the same levels, in the same order
  (the help window finds a section of a Ukrainian page by the position of its English heading);
- every relative link of every page resolves: the file exists, and a "#slug" names a heading of
  the ENGLISH page it points into (GitHub's slugs);
- every picture a page shows exists, and an English page shows English pictures, a Ukrainian page
  Ukrainian ones;
- every picture in images/en and images/uk is shown by some page or listed in images/unused.txt,
  and both languages have the same pictures;
- every drive script shots/SHOT.sh has its picture in both languages.
"""
import os
import re
import shutil
import sys
import tempfile
import unicodedata

PAGES = [
    "index", "connecting", "finding-devices", "device-settings", "channel-windows", "flash-and-lite",
    "configuration-files", "traffic", "oscilloscope", "emulator", "sensor-bus",
    "files-and-converters", "command-line", "agent-and-fleet", "troubleshooting",
]
LANGS = ["en", "uk"]

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
# [text](target) and ![alt](target); the target ends at the first space (a title may follow).
LINK = re.compile(r"(!?)\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
INLINE_CODE = re.compile(r"`[^`]*`")


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers."""
    inside = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, line


def slugify(title):
    """GitHub's anchor for a heading: lower case, punctuation dropped, spaces to '-'."""
    title = re.sub(r"`([^`]*)`", r"\1", title)
    title = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", title)
    out = []
    for ch in title.strip().lower():
        cat = unicodedata.category(ch)
        if ch in " -":
            out.append("-" if ch == " " else ch)
        elif ch == "_" or cat[0] in "LN" or cat == "Mn":
            out.append(ch)
    return "".join(out)


def headings(text):
    """[(level, title, line)] of a page."""
    result = []
    for number, line in prose_lines(text):
        m = HEADING.match(line)
        if m:
            result.append((len(m.group(1)), m.group(2), number))
    return result


def anchors(text):
    """Every anchor the page's headings make, numbered as GitHub numbers repeated ones."""
    seen = {}
    result = set()
    for _, title, _ in headings(text):
        slug = slugify(title)
        n = seen.get(slug, 0)
        result.add(slug if n == 0 else "%s-%d" % (slug, n))
        seen[slug] = n + 1
    return result


def links(text):
    """[(is_image, target, line)] of a page, outside code."""
    result = []
    for number, line in prose_lines(text):
        for m in LINK.finditer(INLINE_CODE.sub("", line)):
            result.append((m.group(1) == "!", m.group(3), number))
    return result


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def check(manual):
    faults = []
    fault = faults.append
    manual = os.path.abspath(manual)

    for lang in LANGS:
        folder = os.path.join(manual, lang)
        present = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".md")) if os.path.isdir(folder) else []
        for page in PAGES:
            if page not in present:
                fault("%s/%s.md: missing (a page of the manual's layout)" % (lang, page))
        for page in present:
            if page not in PAGES:
                fault("%s/%s.md: not a page of the manual's layout" % (lang, page))

    english_anchors = {}
    for page in PAGES:
        path = os.path.join(manual, "en", page + ".md")
        if os.path.isfile(path):
            english_anchors[os.path.realpath(path)] = anchors(read(path))

    # The same headings in both languages.
    for page in PAGES:
        en_path = os.path.join(manual, "en", page + ".md")
        uk_path = os.path.join(manual, "uk", page + ".md")
        if not (os.path.isfile(en_path) and os.path.isfile(uk_path)):
            continue
        en, uk = headings(read(en_path)), headings(read(uk_path))
        if len(en) != len(uk):
            fault("uk/%s.md: %d headings, the English page has %d" % (page, len(uk), len(en)))
        for i, (e, u) in enumerate(zip(en, uk)):
            if e[0] != u[0]:
                fault("uk/%s.md:%d: heading %d \"%s\" is level %d, the English \"%s\" (line %d) level %d"
                      % (page, u[2], i + 1, u[1], u[0], e[1], e[2], e[0]))
                break

    # Links and pictures.
    shown = set()
    for lang in LANGS:
        for page in PAGES:
            path = os.path.join(manual, lang, page + ".md")
            if not os.path.isfile(path):
                continue
            where = "%s/%s.md" % (lang, page)
            for is_image, target, line in links(read(path)):
                if not target:
                    fault("%s:%d: an empty link" % (where, line))
                    continue
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I) or target.startswith("//"):
                    continue  # not relative: mail, web pages
                file_part, _, slug = target.partition("#")
                resolved = os.path.realpath(os.path.join(os.path.dirname(path), file_part)) if file_part else os.path.realpath(path)
                if not os.path.exists(resolved):
                    fault("%s:%d: %s \"%s\" does not exist" % (where, line, "picture" if is_image else "link", target))
                    continue
                if is_image:
                    shown.add(resolved)
                    expected = os.path.realpath(os.path.join(manual, "images", lang))
                    if os.path.dirname(resolved) != expected:
                        fault("%s:%d: picture \"%s\" is not from images/%s" % (where, line, target, lang))
                if slug:
                    if not resolved.endswith(".md"):
                        fault("%s:%d: \"%s\": a section of a file that is no page" % (where, line, target))
                        continue
                    # The help window and the Ukrainian pages name sections by the English heading.
                    english = os.path.realpath(os.path.join(manual, "en", os.path.basename(resolved)))
                    if slug not in english_anchors.get(english, set()):
                        fault("%s:%d: \"%s\": no heading of en/%s makes the anchor #%s"
                              % (where, line, target, os.path.basename(resolved), slug))

    # Every picture shown or listed; the same pictures in both languages; a picture per drive script.
    listed = set()
    unused = os.path.join(manual, "images", "unused.txt")
    if os.path.isfile(unused):
        for line in read(unused).splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                listed.add(line)
    pictures = {}
    for lang in LANGS:
        folder = os.path.join(manual, "images", lang)
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        pictures[lang] = set(names)
        for name in names:
            full = os.path.realpath(os.path.join(folder, name))
            if full not in shown and name not in listed and "%s/%s" % (lang, name) not in listed:
                fault("images/%s/%s: shown by no page and not listed in images/unused.txt" % (lang, name))
    for name in sorted(pictures["en"] ^ pictures["uk"]):
        lang = "uk" if name in pictures["en"] else "en"
        fault("images/%s/%s: missing (the other language has it)" % (lang, name))
    shots = os.path.join(manual, "shots")
    if os.path.isdir(shots):
        for script in sorted(os.listdir(shots)):
            if script.endswith(".sh"):
                for lang in LANGS:
                    if script[:-3] + ".png" not in pictures[lang]:
                        fault("shots/%s: no picture images/%s/%s.png (run scripts/screenshots %s)"
                              % (script, lang, script[:-3], script[:-3]))
    return faults


def self_test(manual):
    """Each way of breaking the manual must be caught."""
    def first_page_link(text):
        for _, target, _ in links(text):
            if target.endswith(".md") or ".md#" in target:
                return target
        return None

    def break_link(root):
        path = os.path.join(root, "en", "index.md")
        text = read(path)
        target = first_page_link(text)
        assert target, "en/index.md links no page"
        write(path, text.replace("(%s)" % target, "(no-such-page.md)", 1))

    def break_anchor(root):
        for page in PAGES:
            path = os.path.join(root, "uk", page + ".md")
            text = read(path)
            m = re.search(r"\]\(([^)#\s]*\.md)?#([^)\s]+)\)", text)
            if m:
                write(path, text[:m.start(2)] + "no-such-section" + text[m.end(2):])
                return
        raise AssertionError("no Ukrainian page links a section")

    def break_picture(root):
        for page in PAGES:
            path = os.path.join(root, "en", page + ".md")
            text = read(path)
            if "](../images/en/" in text:
                write(path, text.replace("](../images/en/", "](../images/en/missing-", 1))
                return
        raise AssertionError("no English page shows a picture")

    def add_unused_picture(root):
        for lang in LANGS:
            shutil.copy(__file__, os.path.join(root, "images", lang, "stray.png"))

    def change_heading_level(root):
        path = os.path.join(root, "uk", "connecting.md")
        lines = read(path).splitlines(True)
        for i, line in enumerate(lines):
            if line.startswith("## "):
                lines[i] = "#" + line
                break
        write(path, "".join(lines))

    def drop_heading(root):
        path = os.path.join(root, "uk", "troubleshooting.md")
        write(path, re.sub(r"(?m)^## .*\n", "", read(path), count=1))

    def remove_page(root):
        os.remove(os.path.join(root, "uk", "flash-and-lite.md"))

    def wrong_language_picture(root):
        for page in PAGES:
            path = os.path.join(root, "uk", page + ".md")
            text = read(path)
            if "](../images/uk/" in text:
                write(path, text.replace("](../images/uk/", "](../images/en/", 1))
                return
        raise AssertionError("no Ukrainian page shows a picture")

    def write(path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def complete(root):
        # The self-test proves the check, not the manual: a page of the layout that is not written
        # yet gets a stub, so that the breakers below start from a manual without faults.
        for lang in LANGS:
            os.makedirs(os.path.join(root, lang), exist_ok=True)
            for page in PAGES:
                path = os.path.join(root, lang, page + ".md")
                if not os.path.exists(path):
                    write(path, "# %s\n" % page)

    breakers = [break_link, break_anchor, break_picture, add_unused_picture, change_heading_level,
                drop_heading, remove_page, wrong_language_picture]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        shutil.copytree(manual, clean)
        complete(clean)
        faults = check(clean)
        if faults:
            for f in faults:
                print("self-test: %s" % f, file=sys.stderr)
            print("self-test: the manual itself has faults; run the check first", file=sys.stderr)
            return 1
        for breaker in breakers:
            root = os.path.join(tmp, breaker.__name__)
            shutil.copytree(clean, root)
            breaker(root)
            found = check(root)
            if found:
                print("self-test: %s caught: %s" % (breaker.__name__, found[0]))
            else:
                failures.append(breaker.__name__)
    for name in failures:
        print("self-test: %s was NOT caught" % name, file=sys.stderr)
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print("%d fault(s) in the manual" % len(faults), file=sys.stderr)
        return 1
    print("the manual: %d pages in %d languages, links, sections and pictures check" % (len(PAGES), len(LANGS)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
