// The npm package's side of bench/bench_programs.sh: prints, one a line, the best run's time per
// message of encodeMessage over every line of MESSAGES in nanoseconds (best of 4 x RUNS), and the
// seconds encodeFile takes over FILE's bytes (read beforehand) and writing its result to OUT.
// Usage: node bench_npm.mjs MODULE MESSAGES FILE OUT RUNS (MODULE: the installed package's index.js)
import fs from "node:fs";

const [module, messagesFile, file, out, runs] = process.argv.slice(2);
const { encodeMessage, encodeFile } = await import(module);
const messages = fs.readFileSync(messagesFile, "utf8").split("\n").slice(0, -1);

function best(work, times = Number(runs)) {
    let fastest = Infinity;
    for (let run = 0; run < times; ++run) {
        const start = process.hrtime.bigint();
        work();
        fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e9);
    }
    return fastest;
}

// Short work, so four times the runs.
console.log((best(() => messages.forEach((message) => encodeMessage(message)), 4 * Number(runs)) / messages.length * 1e9).toFixed(0));
const bytes = fs.readFileSync(file);
console.log(best(() => fs.writeFileSync(out, encodeFile(bytes))).toFixed(3));
