// The Markdown that becomes bench/results.md, built line by line.
export function makeDocument() {
  const lines = [];
  const say = (text = '') => lines.push(text);
  const table = (head, rows) => {
    say(`| ${head.join(' | ')} |`);
    say(`|${head.map(() => '---').join('|')}|`);
    for (const row of rows) say(`| ${row.join(' | ')} |`);
    say();
  };
  return { say, table, text: () => `${lines.join('\n')}\n` };
}
