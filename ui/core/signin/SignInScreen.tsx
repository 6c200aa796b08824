import { Text, Title } from '@mantine/core';
import { PAINT_MARKS, usePaintMark } from '../perf/paintMark';
import { useThemeStore } from '../theme/themeStore';
import { BrandPanel } from './BrandPanel';
import { EmailStep } from './EmailStep';
import { OtpStep } from './OtpStep';
import { SignInFooter } from './SignInFooter';
import { useSignIn } from './useSignIn';
import { WindowStrip } from './WindowStrip';

/** Shown while nobody is signed in; it fills the window and brings its own window buttons. */
export function SignInScreen() {
  const model = useSignIn();
  const theme = useThemeStore((state) => state.theme);
  usePaintMark(PAINT_MARKS.signIn);
  return (
    <div className="pv-signin">
      <BrandPanel />
      <section className="pv-signin-main">
        <WindowStrip />
        <div className="pv-signin-body">
          <div className="pv-signin-column">
            <img
              className="pv-signin-logo"
              src={theme === 'dark' ? '/brand/logo-white.png' : '/brand/logo.png'}
              alt="palvinor"
              width={131}
              height={28}
            />
            <Title order={1} size="h3" mt="lg">
              Welcome to AI Chatbot Hub
            </Title>
            <Text size="sm" c="dimmed" mt={6} mb="xl">
              Seamless conversations, smarter automation — log in to manage and optimize your AI assistant.
            </Text>
            {model.step === 'email' ? <EmailStep model={model} /> : <OtpStep model={model} />}
            {/* Always present, so assistive technology announces what appears in them. */}
            <p role="status" className="pv-signin-info">
              {model.info}
            </p>
            <p role="alert" className="pv-signin-error">
              {model.error}
            </p>
            <SignInFooter />
          </div>
        </div>
      </section>
    </div>
  );
}
