// Markdown files for the import benchmarks: a long file of mixed real-world
// forms, and lines made of one short unit repeated.

/** About `targetBytes` of UTF-8 Markdown: a title line, then sections of every form the importer reads. */
export function mixedMarkdown(targetBytes, title) {
  const parts = [`# ${title}`];
  let size = 0;
  for (let index = 0; size < targetBytes; index += 1) {
    const section = [
      `## 第 ${index} 节：计划与记录`,
      `这是一段 **加粗** 与 *斜体* 的文字，带有 \`code\`、[链接](https://example.org/${index}) 和 [[页面|id-${index}]]。` +
        "Some English prose follows, long enough to wrap in the editor, with 2 * 3 * 4 and rm *.tmp left as typed. ".repeat(3),
      "第一行  \n第二行接着写，  \n第三行结束。",
      "- 列表一\n- 列表二带 **粗体**\n- [x] 完成的任务\n- [ ] 未完成的任务\n1. 第一\n2. 第二\n3. 第三",
      "> 引用的一行\n> - 引用里的列表\n> - 第二项\n>\n> ```\n> quoted code\n> ```",
      "````md\n```js\nconst value = " + index + ";\n```\n````",
      index % 10 === 0 ? `![图 ${index}](<./images/pic ${index}.png>)` : `<!-- 注释 ${index} -->`,
      "---",
    ].join("\n\n");
    parts.push(section);
    size += Buffer.byteLength(section) + 2;
  }
  return `${parts.join("\n\n")}\n`;
}

/** One line of `unit` repeated to about `bytes`, after a title line. */
export function repeatedLine(unit, bytes, title) {
  return `# ${title}\n\nx${unit.repeat(Math.ceil(bytes / unit.length))}\n`;
}
