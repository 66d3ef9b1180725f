#!/usr/bin/python3
"""Stages the font faces the browser build preloads.

The content's fonts (content/fonts/*.json) name their faces by absolute paths into Debian's font
packages (or relative to the content folder, which the page preloads anyway); the page has no such
folders, so every face named is copied under OUT at the same path and preloaded from there to where
the content looks for it. A face larger than WHOLE_FACE_BYTES
(the CJK fallback, 5 MB: more than the page's whole download goal) is cut down to the characters
the game can write: printable ASCII and every other character in the content's text files and in
the game's sources. The cut face keeps the name the content gives it.

usage: pack_fonts.py SOURCE_DIR OUT STAMP
Prints one summary line; a missing or unreadable face is one error naming the font file and field.
"""
import io
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont, TTLibError

# Faces up to this size are packaged whole (the Latin faces are 95 to 135 KB each).
WHOLE_FACE_BYTES = 1 << 20
# Every face the content names lives under here (Debian's font packages).
FONT_ROOT = '/usr/share/fonts/'
# Where the characters the game can write come from, under the source folder.
TEXT_TREES = {'content': ('.json', '.txt'), 'game': ('.cpp', '.h'), 'app': ('.cpp', '.h'),
              'engine': ('.cpp', '.h')}


def strip_comments(text):
    """The content's JSON with its // and /* */ comments blanked (strings left alone)."""
    out = []
    i, n, in_string = 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == '\\' and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith('//', i):
            end = text.find('\n', i)
            i = n if end < 0 else end
            continue
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def font_faces(fonts_dir):
    """{face path: (font file, field)} for every face the fonts name, first naming kept."""
    faces = {}
    for name in sorted(os.listdir(fonts_dir)):
        if not name.endswith('.json'):
            continue
        path = os.path.join(fonts_dir, name)
        try:
            with open(path, encoding='utf-8') as f:
                font = json.loads(strip_comments(f.read()))
        except (OSError, ValueError) as e:
            raise SystemExit(f'error: {path}: {e}')
        if font.get('type') != 'Font':
            continue
        named = [('file', font.get('file', ''))]
        named += [(f'fallbacks[{i}]', f) for i, f in enumerate(font.get('fallbacks', []))]
        for field, face in named:
            if not isinstance(face, str) or not face:
                raise SystemExit(f'error: {path}: {field}: expected a font file path')
            if not os.path.isabs(face):
                continue  # a face in the content folder comes with the content
            if not face.startswith(FONT_ROOT):
                raise SystemExit(f'error: {path}: {field}: {face} is not under {FONT_ROOT}')
            if not os.path.isfile(face):
                raise SystemExit(f'error: {path}: {field}: no font file {face} '
                                 '(scripts/packages.txt lists the font packages)')
            faces.setdefault(face, (path, field))
    return faces


def game_characters(source_dir):
    """Printable ASCII and every other character of the content's texts and the game's sources."""
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for tree, endings in TEXT_TREES.items():
        for root, _, files in os.walk(os.path.join(source_dir, tree)):
            for name in files:
                if name.endswith(endings):
                    with open(os.path.join(root, name), encoding='utf-8', errors='ignore') as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7f and c.isprintable())
    return chars


def write_if_changed(path, data):
    """Rewrites `path` only when its bytes change, so an unchanged face does not relink the page."""
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + '.part'
    with open(temp, 'wb') as f:
        f.write(data)
    os.replace(temp, path)


def cut_face(face, chars, where):
    """The face's first font with only the glyphs of `chars`, as TrueType bytes."""
    try:
        font = TTFont(face, fontNumber=0, lazy=False)
    except (OSError, TTLibError) as e:
        raise SystemExit(f'error: {where}: {face}: not a readable font: {e}')
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.drop_tables += ['FFTM']  # the font editor's timestamps
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in chars])
    cutter.subset(font)
    kept = sum(1 for c in chars if ord(c) in font.getBestCmap())
    buffer = io.BytesIO()
    font.save(buffer)
    return buffer.getvalue(), kept


def main(argv):
    if len(argv) != 4:
        raise SystemExit('usage: pack_fonts.py SOURCE_DIR OUT STAMP')
    source_dir, out, stamp = argv[1], argv[2], argv[3]
    faces = font_faces(os.path.join(source_dir, 'content', 'fonts'))
    chars = None
    total, notes = 0, []
    for face, (where, field) in sorted(faces.items()):
        size = os.path.getsize(face)
        if size <= WHOLE_FACE_BYTES:
            with open(face, 'rb') as f:
                data = f.read()
        else:
            if chars is None:
                chars = game_characters(source_dir)
            data, kept = cut_face(face, chars, f'{where}: {field}')
            notes.append(f'{os.path.basename(face)} cut to {kept} characters '
                         f'({size // 1024} KB to {len(data) // 1024} KB)')
        write_if_changed(os.path.join(out, face.lstrip('/')), data)
        total += len(data)
    with open(stamp, 'w', encoding='utf-8') as f:
        f.write('\n'.join(sorted(faces)) + '\n')
    summary = f'web fonts: {len(faces)} faces, {total // 1024} KB'
    if notes:
        summary += '; ' + '; '.join(notes)
    print(summary)


if __name__ == '__main__':
    main(sys.argv)
