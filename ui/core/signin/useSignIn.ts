import { useEffect, useRef, useState } from 'react';
import { api } from '../api/ApiClient';
import { tokenManager } from '../auth/tokenManager';
import { sendSignInCode } from '../session/api';
import { useSessionStore } from '../session/sessionStore';
import { googleErrorMessage, isPlausibleEmail, sendCodeErrorMessage, verifyErrorMessage } from './signInText';

export const CODE_LENGTH = 6;
const RESEND_SECONDS = 30;

export type SignInStep = 'email' | 'otp';

/** The sign-in screen's state and actions: e-mail code in two steps, or Google. */
export function useSignIn() {
  const onLoggedIn = useSessionStore((state) => state.onLoggedIn);
  const [step, setStep] = useState<SignInStep>('email');
  const [email, setEmail] = useState('');
  const [code, setCode] = useState('');
  const [busy, setBusy] = useState(false);
  const [googleWaiting, setGoogleWaiting] = useState(false);
  const [googleAvailable, setGoogleAvailable] = useState(false);
  const [error, setError] = useState('');
  const [info, setInfo] = useState('');
  const [countdown, setCountdown] = useState(0);
  // State updates land a render later; these refs stop a double press from starting twice.
  const busyRef = useRef(false);
  const googleRef = useRef(false);

  useEffect(() => {
    let live = true;
    void tokenManager.googleLoginAvailable().then((available) => {
      if (live) setGoogleAvailable(available);
    });
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (countdown <= 0) return;
    const timer = setTimeout(() => {
      setCountdown((seconds) => seconds - 1);
    }, 1000);
    return () => {
      clearTimeout(timer);
    };
  }, [countdown]);

  const run = async (work: () => Promise<void>) => {
    busyRef.current = true;
    setBusy(true);
    setError('');
    setInfo('');
    try {
      await work();
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const sendCode = async () => {
    if (busyRef.current) return;
    if (!isPlausibleEmail(email)) {
      setError('Enter a valid email address');
      return;
    }
    const resend = step === 'otp';
    await run(async () => {
      try {
        await sendSignInCode(api, email);
        setStep('otp');
        setCode('');
        setCountdown(RESEND_SECONDS);
        if (resend) setInfo(`A new code is on its way to ${email}.`);
      } catch (failure) {
        setError(sendCodeErrorMessage(failure));
      }
    });
  };

  const verify = async (otp: string = code) => {
    if (busyRef.current) return;
    await run(async () => {
      try {
        await tokenManager.completeLogin(email, otp);
        await onLoggedIn();
      } catch (failure) {
        setError(verifyErrorMessage(failure));
        setCode('');
      }
    });
  };

  const signInWithGoogle = async () => {
    if (googleRef.current) return;
    googleRef.current = true;
    setGoogleWaiting(true);
    setError('');
    try {
      await tokenManager.loginWithGoogle();
      await onLoggedIn();
    } catch (failure) {
      setError(googleErrorMessage(failure));
    } finally {
      googleRef.current = false;
      setGoogleWaiting(false);
    }
  };

  const changeEmail = () => {
    setStep('email');
    setCode('');
    setError('');
    setInfo('');
  };

  return {
    step,
    email,
    setEmail,
    code,
    setCode,
    busy,
    googleAvailable,
    googleWaiting,
    error,
    info,
    countdown,
    sendCode,
    verify,
    signInWithGoogle,
    changeEmail,
  };
}

export type SignInModel = ReturnType<typeof useSignIn>;
