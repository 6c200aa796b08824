import type { MouseEvent } from 'react';
import { config } from '../config';
import { openUrl } from '../desktop';

function ExternalLink({ path, children }: { path: string; children: string }) {
  const href = `${config.website}${path}`;
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    void openUrl(href);
  };
  return (
    <a href={href} target="_blank" rel="noopener noreferrer" onClick={onClick}>
      {children}
    </a>
  );
}

export function SignInFooter() {
  return (
    <p className="pv-signin-footer">
      By continuing, you agree to our <ExternalLink path="/terms-condition">Terms of Service</ExternalLink> and{' '}
      <ExternalLink path="/privacy-policy">Privacy Policy</ExternalLink>.
    </p>
  );
}
