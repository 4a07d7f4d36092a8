import { ScreenFrame } from '../shell/ScreenFrame';

/** A tool screen whose content has not been built yet. */
export function EmptyToolScreen({ name }: { name: string }) {
  return <ScreenFrame name={name} />;
}
