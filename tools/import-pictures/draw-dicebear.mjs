// Draws DiceBear pixel-art faces for the picture importer.
// Reads a JSON array of seeds on stdin, writes a JSON object seed -> SVG text on stdout.
// Copied into the importer's cache and run there, next to the fetched packages.
import { createAvatar } from '@dicebear/core';
import * as pixelArt from '@dicebear/pixel-art';

let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
    const seeds = JSON.parse(input);
    const out = {};
    for (const seed of seeds) {
        out[seed] = createAvatar(pixelArt, { seed: String(seed) }).toString();
    }
    process.stdout.write(JSON.stringify(out));
});
