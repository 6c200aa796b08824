import { readFileSync } from 'node:fs';

/**
 * The VERSION of the project() call in a CMakeLists.txt: the host's CMake
 * project is the one place the release number is written, and the UI build
 * takes it from there.
 */
export function parseProjectVersion(cmakeLists: string): string {
  const withoutComments = cmakeLists.replace(/#.*$/gm, '');
  const call = /\bproject\s*\(([^)]*)\)/i.exec(withoutComments);
  const version = call ? /\bVERSION\s+(\d+(?:\.\d+){0,3})(?=\s|$)/.exec(call[1]) : null;
  if (!version?.[1]) throw new Error('version: no project(... VERSION x.y.z) in CMakeLists.txt');
  return version[1];
}

export function loadProjectVersion(cmakeListsPath: string): string {
  return parseProjectVersion(readFileSync(cmakeListsPath, 'utf8'));
}
