// Reads JSON lines {"input": ..., "base": ... | null} from the file named by the first
// argument and prints one JSON line per input with what Node's URL makes of it.
import { readFileSync } from 'node:fs';

const lines = readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line.length > 0);
const out = [];
for (const line of lines) {
  const { input, base } = JSON.parse(line);
  try {
    const url = base === null ? new URL(input) : new URL(input, base);
    out.push(JSON.stringify({
      ok: true,
      href: url.href,
      origin: url.origin,
      protocol: url.protocol,
      username: url.username,
      password: url.password,
      hostname: url.hostname,
      port: url.port,
      pathname: url.pathname,
      search: url.search,
      hash: url.hash,
    }));
  } catch {
    out.push(JSON.stringify({ ok: false }));
  }
}
process.stdout.write(out.join('\n') + '\n');
