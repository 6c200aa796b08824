import { useState } from 'react';
import type { CrawlMode } from './sourceRules';

/**
 * What the user has typed in the links, text and Q&A tabs. It lives in the
 * view rather than in each tab, so a look at another tab loses nothing.
 */
export function useKnowledgeDrafts() {
  const [url, setUrl] = useState('');
  const [mode, setMode] = useState<CrawlMode>('smart');
  const [text, setText] = useState('');
  const [question, setQuestion] = useState('');
  const [answer, setAnswer] = useState('');
  return { url, setUrl, mode, setMode, text, setText, question, setQuestion, answer, setAnswer };
}

export type KnowledgeDrafts = ReturnType<typeof useKnowledgeDrafts>;
