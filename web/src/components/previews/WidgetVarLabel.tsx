/** The bound variable's name along the bottom of a widget frame. */
export function WidgetVarLabel({ name }: { name: string }) {
  return <div className="widget-var-label">{name}</div>;
}
