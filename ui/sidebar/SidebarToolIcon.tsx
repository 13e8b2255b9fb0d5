/** The tool key's picture, shown 20 by 20 pixels. */
export const sidebarToolIcons = {
  catalog: "/1.png",
  backup: "/2.png",
  restore: "/3.png",
  password: "/4.png",
  about: "/6.png",
} as const;

/** Decoration only: the button around it carries the accessible name. */
export function SidebarToolIcon({ src, label }: { src: string; label: string }) {
  return <img className="sidebar-tool-icon" src={src} alt="" aria-hidden="true" draggable={false} title={label} />;
}
