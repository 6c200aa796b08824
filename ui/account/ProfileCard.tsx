import { Button, Group, TextInput, Tooltip } from '@mantine/core';
import { useRef } from 'react';
import type { User } from '../core/session/user';
import { userAvatarUrl } from '../core/session/user';
import { ErrorLine } from './CodeField';
import { avatarLetter, COUNTRY_CODE_MAX, EMAIL_MAX, NAME_MAX, phoneChars } from './profileForm';
import type { ProfileEditor } from './useProfileEditor';

function Avatar({ user, preview }: { user: User; preview: string | null }) {
  const picture = preview ?? userAvatarUrl(user);
  return picture !== undefined ? (
    <img className="pv-acc-avatar" src={picture} alt="Profile photo" />
  ) : (
    <div className="pv-acc-avatar pv-acc-initial" aria-hidden="true">
      {avatarLetter(user)}
    </div>
  );
}

/** Names, photo, e-mail and phone: shown, or edited and saved. */
export function ProfileCard({ user, editor }: { user: User; editor: ProfileEditor }) {
  const picker = useRef<HTMLInputElement>(null);
  const { editing, form } = editor;
  // Outside edit mode the fields show what is stored.
  const shown = editing
    ? form
    : {
        firstName: user.firstName ?? '',
        lastName: user.lastName ?? '',
        email: user.email ?? '',
        countryCode: user.phone?.countryCode ?? '',
        number: user.phone?.number ?? '',
      };
  const field = (name: keyof typeof form) => ({
    value: shown[name],
    disabled: !editing,
    onChange: (event: React.ChangeEvent<HTMLInputElement>) => {
      editor.update(name, name === 'number' ? phoneChars(event.currentTarget.value) : event.currentTarget.value);
    },
  });
  return (
    <section className="pv-acc-card" aria-labelledby="pv-acc-profile">
      <header className="pv-acc-card-head">
        <div>
          <h2 id="pv-acc-profile">Profile</h2>
          <p className="pv-acc-muted">View and change your details.</p>
        </div>
        {!editing && (
          <Button variant="default" onClick={editor.startEditing}>
            Edit
          </Button>
        )}
      </header>
      <form
        className="pv-acc-profile"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          editor.save();
        }}
      >
        <div className="pv-acc-photo">
          <Avatar user={user} preview={editor.preview} />
          {editing && (
            <>
              <Button variant="subtle" size="xs" onClick={() => picker.current?.click()}>
                Change photo
              </Button>
              <input
                ref={picker}
                type="file"
                accept="image/png,image/jpeg"
                hidden
                aria-label="Profile photo file"
                onChange={(event) => {
                  const file = event.currentTarget.files?.[0];
                  // Reset, so choosing the same file again is a change too.
                  event.currentTarget.value = '';
                  if (file) editor.choosePhoto(file);
                }}
              />
            </>
          )}
        </div>
        <div className="pv-acc-fields">
          <TextInput label="First name" maxLength={NAME_MAX} autoComplete="given-name" {...field('firstName')} />
          <TextInput label="Last name" maxLength={NAME_MAX} autoComplete="family-name" {...field('lastName')} />
          <TextInput
            className="pv-acc-wide"
            label={
              <>
                Email{' '}
                <Tooltip label="Changing your email requires a verification code sent to the new address.">
                  <span
                    className="pv-acc-info"
                    tabIndex={0}
                    aria-label="Changing your email requires a verification code sent to the new address."
                  >
                    {/* A drawn circle round an "i": the circled-letter glyph is missing from common Linux fonts. */}i
                  </span>
                </Tooltip>
              </>
            }
            type="email"
            maxLength={EMAIL_MAX}
            autoComplete="email"
            {...field('email')}
          />
          <div className="pv-acc-wide">
            <span className="pv-acc-label" id="pv-acc-phone-label">
              Phone number
            </span>
            <div className="pv-acc-phone" role="group" aria-labelledby="pv-acc-phone-label">
              <TextInput
                aria-label="Country code"
                placeholder="+1"
                maxLength={COUNTRY_CODE_MAX}
                className="pv-acc-country"
                autoComplete="tel-country-code"
                {...field('countryCode')}
              />
              <TextInput
                aria-label="Phone number"
                placeholder="555 000 1234"
                inputMode="tel"
                autoComplete="tel-national"
                className="pv-acc-number"
                {...field('number')}
              />
            </div>
          </div>
        </div>
        {editing && (
          <div className="pv-acc-actions">
            <ErrorLine text={editor.error} />
            <Group justify="flex-end" gap="sm">
              <Button variant="default" onClick={editor.cancel}>
                Cancel
              </Button>
              <Button type="submit" loading={editor.saving}>
                Save changes
              </Button>
            </Group>
          </div>
        )}
      </form>
    </section>
  );
}
