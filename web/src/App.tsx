import { AppLayout } from './components/AppLayout';

export function App() {
  return <AppLayout />;
}
