// Finishes the staged site after build.json and sw.js are written:
//  - writes FILE.gz (gzip -9) and FILE.br (brotli, best) beside every file that shrinks, for
//    servers that send a precompressed copy (scripts/serve.sh, or any static server set up
//    as the README says); a copy newer than its file is kept;
//  - prints what the first screen downloads (every file fetched before the first frame that
//    shows the board: the page, the program, the start data) raw, gzip and brotli, and fails
//    when its gzip total passes the limit in build.json;
//  - prints the program (wasm and its JavaScript glue) the same way, and fails when its brotli
//    total passes its own limit in build.json.
//
//   node FinishSite.mjs SITE
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

const site = process.argv[2];
if (!site) {
  console.error("usage: node FinishSite.mjs SITE");
  process.exit(2);
}

function filesUnder(folder) {
  const out = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(path));
    else if (!/\.(gz|br)$/.test(entry.name) && !entry.name.startsWith(".")) out.push(path);
  }
  return out;
}

// The size of the compressed copy at `target`, made from `body` unless one newer than
// `source` is there. A file that does not shrink gets no copy and counts as itself.
function compressed(source, target, body, compress) {
  try {
    if (statSync(target).mtimeMs >= statSync(source).mtimeMs) return statSync(target).size;
  } catch {
    // not made yet
  }
  const packed = compress(body);
  if (packed.length >= body.length) {
    rmSync(target, { force: true });
    return body.length;
  }
  writeFileSync(target, packed);
  return packed.length;
}

const gzip = (body) => gzipSync(body, { level: 9 });
const brotli = (body) =>
  brotliCompressSync(body, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  });

const sizes = new Map();
for (const file of filesUnder(site)) {
  const body = readFileSync(file);
  const gz = compressed(file, `${file}.gz`, body, gzip);
  const br = compressed(file, `${file}.br`, body, brotli);
  sizes.set(relative(site, file), { raw: body.length, gz, br });
}

const build = JSON.parse(readFileSync(join(site, "build.json"), "utf8"));
const pad = (text, width) => String(text).padStart(width);

// Prints `files` with their sizes and their total; returns the total.
function table(title, files) {
  let total = { raw: 0, gz: 0, br: 0 };
  console.log(`web: ${title} (${site})`);
  console.log(`  ${"file".padEnd(24)} ${pad("raw", 10)} ${pad("gzip", 10)} ${pad("brotli", 10)}`);
  for (const name of files) {
    const size = sizes.get(name);
    if (!size) {
      console.error(`web: ${name} (${title}) is missing from the site`);
      process.exit(1);
    }
    console.log(`  ${name.padEnd(24)} ${pad(size.raw, 10)} ${pad(size.gz, 10)} ${pad(size.br, 10)}`);
    total = { raw: total.raw + size.raw, gz: total.gz + size.gz, br: total.br + size.br };
  }
  console.log(`  ${title.padEnd(24)} ${pad(total.raw, 10)} ${pad(total.gz, 10)} ${pad(total.br, 10)}`);
  return total;
}

const first = table("first screen", build.firstScreen.files);
const code = table("program", build.code.files);
console.log(`web: first screen ${first.gz} bytes gzip of at most ${build.firstScreen.limit}`);
console.log(`web: program ${code.br} bytes brotli of at most ${build.code.limit}`);
let over = false;
if (first.gz > build.firstScreen.limit) {
  console.error(
    `web: the first screen is ${first.gz} bytes gzip, over its limit of ${build.firstScreen.limit}: ` +
      "move what the first screen does not draw to a later package (DataPackages.cmake) " +
      "or make it smaller (tools/art)",
  );
  over = true;
}
if (code.br > build.code.limit) {
  console.error(
    `web: the program is ${code.br} bytes brotli, over its limit of ${build.code.limit}: ` +
      "see where the size is with scripts/wasm-size.sh and cut it there",
  );
  over = true;
}
if (over) process.exit(1);
