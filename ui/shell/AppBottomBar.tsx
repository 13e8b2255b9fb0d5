import { PanelToggleIcon } from "./PanelToggleIcon";

interface PanelToggleButtonProps {
  side: "left" | "right";
  open: boolean;
  hideTitle: string;
  showTitle: string;
  onToggle: () => void;
}

function PanelToggleButton({ side, open, hideTitle, showTitle, onToggle }: PanelToggleButtonProps) {
  return (
    <button
      type="button"
      className="app-bottom-bar-btn"
      aria-pressed={open}
      title={open ? hideTitle : showTitle}
      onClick={onToggle}
    >
      <PanelToggleIcon side={side} active={open} />
    </button>
  );
}

export interface AppBottomBarProps {
  sidebarOpen: boolean;
  outlineOpen: boolean;
  onToggleSidebar: () => void;
  onToggleOutline: () => void;
}

/** The strip under the main layout: the page-list switch at the left, the outline switch at the right. */
export function AppBottomBar({ sidebarOpen, outlineOpen, onToggleSidebar, onToggleOutline }: AppBottomBarProps) {
  return (
    <footer className="app-bottom-bar">
      <div className="app-bottom-bar-start">
        <PanelToggleButton
          side="left"
          open={sidebarOpen}
          hideTitle="隐藏页面列表"
          showTitle="显示页面列表"
          onToggle={onToggleSidebar}
        />
      </div>
      <div className="app-bottom-bar-end">
        <PanelToggleButton side="right" open={outlineOpen} hideTitle="隐藏大纲" showTitle="显示大纲" onToggle={onToggleOutline} />
      </div>
    </footer>
  );
}
