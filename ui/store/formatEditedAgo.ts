const minute = 60_000;
const hour = 3_600_000;
const day = 86_400_000;
const week = 7 * day;

const dateOptions: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" };

/** When a page was last edited, relative to now up to a week, then as a date without year. */
export function formatEditedAgo(time: number): string {
  const elapsed = Date.now() - time;
  if (elapsed < minute) return "刚刚编辑";
  if (elapsed < hour) return `${Math.floor(elapsed / minute)} 分钟前编辑`;
  if (elapsed < day) return `${Math.floor(elapsed / hour)} 小时前编辑`;
  if (elapsed < week) return `${Math.floor(elapsed / day)} 天前编辑`;
  return new Date(time).toLocaleString("zh-CN", dateOptions);
}
