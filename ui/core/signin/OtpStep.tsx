import { Button, PinInput, Text } from '@mantine/core';
import { CODE_LENGTH, type SignInModel } from './useSignIn';

export function OtpStep({ model }: { model: SignInModel }) {
  return (
    <>
      <Text fw={600}>Enter the code</Text>
      <Text size="sm" c="dimmed" mb="md">
        We sent a one-time code to <b>{model.email}</b>.
      </Text>
      <PinInput
        length={CODE_LENGTH}
        type="number"
        inputMode="numeric"
        oneTimeCode
        autoFocus
        ariaLabel="One-time code"
        disabled={model.busy}
        value={model.code}
        onChange={model.setCode}
        onComplete={(value) => void model.verify(value)}
      />
      <Button
        fullWidth
        mt="md"
        disabled={model.busy || model.code.length < CODE_LENGTH}
        onClick={() => void model.verify()}
      >
        {model.busy ? 'Verifying…' : 'Verify and sign in'}
      </Button>
      <Text size="sm" mt="md" className="pv-signin-resend">
        Didn’t get the code?{' '}
        {model.countdown > 0 ? (
          <span>Resend in {model.countdown}s</span>
        ) : (
          <button type="button" className="pv-linkbutton" onClick={() => void model.sendCode()}>
            Resend code
          </button>
        )}
      </Text>
      <button type="button" className="pv-linkbutton pv-signin-change" onClick={model.changeEmail}>
        Use a different email
      </button>
    </>
  );
}
