/** The icons the icon picker offers, in its order. */
export const pageIconPalette: readonly string[] = [
  "📄", "📝", "📒", "📚", "💡", "⭐", "🔥", "\u2764\uFE0F", "✅", "📌",
  "🎯", "🚀", "🎨", "💻", "📊", "🧠", "🌿", "🏠", "📅", "🔖",
];
