export function silentWav(path: string, bytes: number): void;
