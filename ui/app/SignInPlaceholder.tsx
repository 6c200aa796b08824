import { Stack, Text, Title } from '@mantine/core';

/** Stands in for the sign-in screen until the session work lands. */
export function SignInPlaceholder() {
  return (
    <div className="pv-center">
      <section className="pv-card" aria-labelledby="pv-signin-heading">
        <Stack gap="sm" align="center" ta="center">
          <img src="/brand/icon.png" alt="" width={56} height={56} />
          <Title order={1} size="h3" id="pv-signin-heading">
            Sign in to Palvinor
          </Title>
          <Text c="dimmed" size="sm">
            Seamless conversations, smarter automation — log in to manage and optimize your AI assistant.
          </Text>
        </Stack>
      </section>
    </div>
  );
}
