import { Text, Title } from '@mantine/core';
import { useEffect } from 'react';
import { markSignInPainted } from '../perf/paintMark';
import { BrandPanel } from './BrandPanel';
import { EmailStep } from './EmailStep';
import { OtpStep } from './OtpStep';
import { SignInFooter } from './SignInFooter';
import { useSignIn } from './useSignIn';
import { WindowStrip } from './WindowStrip';

/** Shown while nobody is signed in; it fills the window and brings its own window buttons. */
export function SignInScreen() {
  const model = useSignIn();
  useEffect(markSignInPainted, []);
  return (
    <div className="pv-signin">
      <BrandPanel />
      <section className="pv-signin-main">
        <WindowStrip />
        <div className="pv-signin-body">
          <div className="pv-signin-column">
            {/* Both, one shown by the theme's stylesheet: the page's own markup paints
                before the theme is known to the script. */}
            <img
              className="pv-signin-logo pv-logo-light"
              src="/brand/logo.png"
              alt="palvinor"
              width={131}
              height={28}
            />
            <img
              className="pv-signin-logo pv-logo-dark"
              src="/brand/logo-white.png"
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
