import { describe, expect, it } from 'vitest';
import { displayName, initials, roleLabel, type User, userAvatarUrl } from './user';

describe('names', () => {
  it.each<[User, string, string]>([
    [{ firstName: 'Olivia', lastName: 'Owner', email: 'o@x.co' }, 'Olivia Owner', 'OO'],
    [{ firstName: 'Olivia', email: 'o@x.co' }, 'Olivia', 'O@'],
    [{ firstName: 'olivia', lastName: 'owner' }, 'olivia owner', 'OO'],
    [{ name: 'Tom Fischer', email: 'tom@x.co' }, 'Tom Fischer', 'TO'],
    [{ email: 'priya@x.co', lastName: 'Natarajan' }, 'priya@x.co', 'PN'],
    [{ email: 'q' }, 'q', 'Q'],
    [{}, 'Account', '?'],
  ])('%j → "%s", "%s"', (user, name, letters) => {
    expect(displayName(user)).toBe(name);
    expect(initials(user)).toBe(letters);
  });

  it('lets the chat’s own avatar stand in "U" for a missing first letter', () => {
    expect(initials({ lastName: 'Owner' }, 'U')).toBe('UO');
    expect(initials({ firstName: 'Olivia' }, 'U')).toBe('O');
  });
});

describe('userAvatarUrl', () => {
  const pic = (cdnUrl: string, url = '') => ({ cdnUrl, url });
  it.each<[string, User, string | undefined]>([
    [
      'the later of two pictures',
      { profilePictures: [pic('https://c/a.png'), pic('https://c/b.jpg')] },
      'https://c/b.jpg',
    ],
    ['only a document', { profilePictures: [pic('https://c/cv.pdf')] }, undefined],
    [
      'skips an unusable newest',
      { profilePictures: [pic('https://c/a.webp'), pic('https://c/cv.PDF')] },
      'https://c/a.webp',
    ],
    ['url when cdnUrl is empty', { profilePictures: [pic('', 'HTTPS://c/a.JPEG')] }, 'HTTPS://c/a.JPEG'],
    ['no extension', { profilePictures: [pic('https://c/avatars/123')] }, 'https://c/avatars/123'],
    ['query does not count', { profilePictures: [pic('https://c/a.svg?v=2')] }, 'https://c/a.svg?v=2'],
    ['a data address', { profilePictures: [pic('data:image/png;base64,AAAA')] }, undefined],
    ['a relative path', { profileImage: '/a.png' }, undefined],
    ['an unparsable address', { profileImage: 'http://exa mple/a.png' }, undefined],
    [
      'the older single picture',
      { profilePictures: [pic('ftp://c/a.png')], profileImage: 'http://c/me.gif' },
      'http://c/me.gif',
    ],
    ['nothing', {}, undefined],
  ])('%s', (_label, user, expected) => {
    expect(userAvatarUrl(user)).toBe(expected);
  });
});

describe('roleLabel', () => {
  it.each<[User, string]>([
    [{ type: 'BUSINESS_OWNER' }, 'Business Owner'],
    [{ type: 'SUPER_ADMIN' }, 'Super Admin'],
    [{ type: 'ADMIN', role: 'ignored' }, 'Admin'],
    [{ type: 'TEAM_MEMBER' }, 'Staff'],
    [{ type: 'STAFF' }, 'Staff'],
    [{ type: 'AUDITOR', role: 'Auditor' }, 'Auditor'],
    [{}, 'Member'],
  ])('%j → %s', (user, label) => {
    expect(roleLabel(user)).toBe(label);
  });
});
