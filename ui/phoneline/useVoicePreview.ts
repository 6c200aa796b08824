import { useEffect, useRef, useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { fetchVoicePreview } from './api';

/**
 * Plays a voice's sample. Each voice is fetched once while the view is open and
 * kept as an object URL; closing the view stops playback and frees them all.
 */
export function useVoicePreview(report: (text: string) => void) {
  const samples = useRef(new Map<string, string>());
  const player = useRef<HTMLAudioElement | null>(null);
  const open = useRef(true);
  const [loading, setLoading] = useState(false);

  useEffect(() => {
    open.current = true;
    const cached = samples.current;
    return () => {
      open.current = false;
      player.current?.pause();
      player.current = null;
      for (const url of cached.values()) URL.revokeObjectURL(url);
      cached.clear();
    };
  }, []);

  const play = async (voice: string) => {
    player.current?.pause();
    try {
      let url = samples.current.get(voice);
      if (url === undefined) {
        setLoading(true);
        const sample = await fetchVoicePreview(api, voice);
        // Closed while the sample was on its way: nothing to play it for.
        if (!open.current) return;
        url = URL.createObjectURL(sample);
        samples.current.set(voice, url);
      }
      const audio = new Audio(url);
      player.current = audio;
      await audio.play();
    } catch (failure) {
      if (open.current) report(failureText(failure, 'Voice preview failed'));
    } finally {
      if (open.current) setLoading(false);
    }
  };

  return { loading, play };
}
