import { Button, Stack, Text, Title } from '@mantine/core';
import { useState } from 'react';
import { errorText } from '../core/desktop';
import { PAINT_MARKS, usePaintMark } from '../core/perf/paintMark';
import { useSessionStore } from '../core/session/sessionStore';
import { displayName } from '../core/session/user';

/** Stands in for the navigation frame until it lands. */
export function SignedInPlaceholder() {
  const user = useSessionStore((state) => state.user);
  const signOut = useSessionStore((state) => state.signOut);
  const [error, setError] = useState('');
  usePaintMark(PAINT_MARKS.frame);
  const onSignOut = async () => {
    setError('');
    try {
      await signOut();
    } catch (failure) {
      setError(errorText(failure));
    }
  };
  return (
    <div className="pv-center">
      <section className="pv-card">
        <Stack gap="sm" align="center" ta="center">
          <Title order={1} size="h3">
            {user ? displayName(user) : 'Account'}
          </Title>
          <Button variant="default" onClick={() => void onSignOut()}>
            Sign out
          </Button>
          <Text role="alert" c="red" size="sm">
            {error}
          </Text>
        </Stack>
      </section>
    </div>
  );
}
