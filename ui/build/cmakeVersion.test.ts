import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { loadProjectVersion, parseProjectVersion } from './cmakeVersion';

describe('parseProjectVersion', () => {
  it.each([
    ['project(palvinor VERSION 1.0.2 LANGUAGES C CXX)', '1.0.2'],
    ['cmake_minimum_required(VERSION 3.25)\nproject(palvinor VERSION 2.3.4)', '2.3.4'],
    ['PROJECT(\n  palvinor\n  VERSION 1.2.3.4\n  LANGUAGES CXX\n)', '1.2.3.4'],
    ['# project(old VERSION 0.0.1)\nproject(palvinor VERSION 1.1.0)', '1.1.0'],
  ])('%j → %s', (text, version) => {
    expect(parseProjectVersion(text)).toBe(version);
  });

  it.each([
    ['no project() call', 'cmake_minimum_required(VERSION 3.25)'],
    ['a project() without VERSION', 'project(palvinor LANGUAGES CXX)'],
    ['a VERSION that is not a number', 'project(palvinor VERSION ${X})'],
  ])('fails the build on %s', (_case, text) => {
    expect(() => parseProjectVersion(text)).toThrow(/no project\(\.\.\. VERSION/);
  });

  it('reads the repository’s own CMakeLists.txt', () => {
    expect(loadProjectVersion(join(import.meta.dirname, '..', '..', 'CMakeLists.txt'))).toMatch(/^\d+\.\d+\.\d+/);
  });
});
