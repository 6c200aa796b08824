import { Button, Divider, Text, TextInput } from '@mantine/core';
import type { SignInModel } from './useSignIn';
import { useTakeOverTypedValue } from './useTakeOverTypedValue';

export function EmailStep({ model }: { model: SignInModel }) {
  const { inputRef, ready } = useTakeOverTypedValue(model.email, model.setEmail);
  return (
    <>
      {model.googleAvailable && (
        <>
          <Button variant="default" fullWidth onClick={() => void model.signInWithGoogle()}>
            {model.googleWaiting ? 'Waiting for Google…' : 'Continue with Google'}
          </Button>
          <Divider label="or" labelPosition="center" my="md" />
        </>
      )}
      <form
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void model.sendCode();
        }}
      >
        <TextInput
          label="Email address"
          type="email"
          autoComplete="email"
          placeholder="you@company.com"
          autoFocus
          ref={inputRef}
          value={model.email}
          onChange={(event) => {
            model.setEmail(event.currentTarget.value);
          }}
        />
        <Button type="submit" fullWidth mt="md" disabled={model.busy || !ready}>
          {model.busy ? 'Sending code…' : 'Continue'}
        </Button>
      </form>
      {model.googleAvailable && (
        <Text size="xs" c="dimmed" ta="center" mt="sm">
          SSO enforced for enterprise workspaces
        </Text>
      )}
    </>
  );
}
