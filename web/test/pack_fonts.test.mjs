// The font faces the page preloads (web/pack_fonts.py): the shipped content's faces staged at the
// paths the content names, the CJK fallback cut small but still drawing what the game writes, and
// one clear error for a font that names a face the page cannot have.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, mkdir, readFile, readdir, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const script = join(root, 'web/pack_fonts.py');
const python = '/usr/bin/python3';
// The page's whole download goal is 8 MB; the fonts take a small part of it.
const kFontBudgetBytes = 1 << 20;

const pack = (source, out) =>
  spawnSync(python, [script, source, join(out, 'root'), join(out, 'faces.txt')], { encoding: 'utf8' });

// The faces the content's fonts name, read the way the game reads them (// comments allowed).
async function namedFaces(fontsDir) {
  const faces = new Set();
  for (const name of await readdir(fontsDir)) {
    if (!name.endsWith('.json')) continue;
    const text = await readFile(join(fontsDir, name), 'utf8');
    const font = JSON.parse(text.replace(/^\s*\/\/.*$/gm, ''));
    for (const f of [font.file, ...(font.fallbacks || [])]) faces.add(f);
  }
  return [...faces];
}

// The characters a face maps, through fontTools (the same library that cut it).
function mappedCharacters(face) {
  const run = spawnSync(python, ['-c',
    'import sys, json\nfrom fontTools.ttLib import TTFont\n' +
    'print(json.dumps(sorted(TTFont(sys.argv[1], fontNumber=0).getBestCmap())))', face],
  { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return new Set(JSON.parse(run.stdout));
}

test('the shipped fonts: every face named is staged, the CJK fallback cut small', async () => {
  const out = await mkdtemp(join(tmpdir(), 'hexway-fonts-'));
  const run = pack(root, out);
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stderr, '', 'packing the faces printed warnings');
  const faces = await namedFaces(join(root, 'content/fonts'));
  assert.ok(faces.length > 0);
  let total = 0;
  for (const face of faces) {
    const staged = join(out, 'root', face);
    const [source, copy] = [await readFile(face), await readFile(staged)];
    total += copy.length;
    if (source.length <= kFontBudgetBytes) {
      assert.ok(copy.equals(source), `${face} was not staged whole`);
      continue;
    }
    // The cut face still draws every printable ASCII character and the rank suffix, the one
    // CJK text the game writes (game/core/CanvasManager.cpp).
    const mapped = mappedCharacters(staged);
    for (let c = 0x20; c < 0x7f; c++) assert.ok(mapped.has(c), `${face} lost "${String.fromCharCode(c)}"`);
    assert.ok(mapped.has('名'.codePointAt(0)), `${face} lost the rank suffix`);
    assert.ok(copy.length < source.length / 10, `${face} was not cut (${copy.length} bytes)`);
  }
  assert.ok(total <= kFontBudgetBytes, `the staged faces take ${total} bytes`);
  assert.deepEqual((await readFile(join(out, 'faces.txt'), 'utf8')).trim().split('\n'), [...faces].sort());
});

test('a font naming a face the page cannot have is one error naming the file and field', async (t) => {
  const cases = [
    { name: 'missing face', font: { type: 'Font', file: '/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf',
      fallbacks: ['/usr/share/fonts/truetype/none/Missing.ttf'] }, want: /bad\.json: fallbacks\[0\]: no font file/ },
    { name: 'face outside the font packages', font: { type: 'Font', file: '/etc/passwd' },
      want: /bad\.json: file: \/etc\/passwd is not under \/usr\/share\/fonts\// },
    { name: 'no face at all', font: { type: 'Font', file: '' }, want: /bad\.json: file: expected a font file path/ },
    { name: 'not JSON', text: '{ "type": "Font", ', want: /bad\.json: / },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const source = await mkdtemp(join(tmpdir(), 'hexway-fonts-src-'));
      await mkdir(join(source, 'content/fonts'), { recursive: true });
      await writeFile(join(source, 'content/fonts/bad.json'), c.text ?? `// a broken font\n${JSON.stringify(c.font)}`);
      const out = await mkdtemp(join(tmpdir(), 'hexway-fonts-'));
      const run = pack(source, out);
      assert.equal(run.status, 1);
      const lines = run.stderr.trim().split('\n');
      assert.equal(lines.length, 1, run.stderr);
      assert.match(lines[0], /^error: /);
      assert.match(lines[0], c.want);
      await assert.rejects(stat(join(out, 'faces.txt')), 'a failed run left a list of faces');
    });
  }
});
