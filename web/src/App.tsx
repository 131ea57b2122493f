export function App() {
  return <div className="app-root">Tesarin HMI Designer</div>;
}
