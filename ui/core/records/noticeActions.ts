import { failureText } from '../api/failureText';

/**
 * Runs a view's action and puts what it came to on the view's notice line:
 * the text the action answers (nothing for null), or the failure's own
 * message, else `fallback`.
 *   await report('Email failed', async () => { await emailLead(api, id); return 'Lead emailed'; });
 */
export function noticeReporter(showNotice: (text: string) => void) {
  return async (fallback: string, action: () => Promise<string | null>): Promise<void> => {
    try {
      const done = await action();
      if (done !== null) showNotice(done);
    } catch (failure) {
      showNotice(failureText(failure, fallback));
    }
  };
}
