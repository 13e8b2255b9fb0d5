export interface PanelToggleIconProps {
  side: "left" | "right";
  active: boolean;
}

/** A small window picture with its left or right panel filled while that panel is shown. */
export function PanelToggleIcon({ side, active }: PanelToggleIconProps) {
  const panel = <rect x={side === "left" ? 1 : 11.5} y={1} width={5.5} height={12} rx={1} fill={active ? "#7eb8ff" : "#f2f3f5"} />;
  const dividerX = side === "left" ? 6.75 : 11.25;
  const divider = <line x1={dividerX} y1={1} x2={dividerX} y2={13} stroke="currentColor" strokeWidth={0.75} />;
  return (
    <svg className="panel-layout-icon" width={18} height={14} viewBox="0 0 18 14" aria-hidden="true">
      <rect x={0.5} y={0.5} width={17} height={13} rx={1.5} fill="#fff" stroke="currentColor" strokeWidth={1} />
      {side === "left" ? (
        <>
          {panel}
          {divider}
        </>
      ) : (
        <>
          {divider}
          {panel}
        </>
      )}
    </svg>
  );
}
