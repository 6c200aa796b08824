import { snippetParts } from './deployLinks';

/** A snippet in the dark code box, tags, attribute names and values coloured. */
export function CodeBox({ snippet, name }: { snippet: string; name: string }) {
  return (
    <pre className="pv-dp-code" aria-label={name} tabIndex={0}>
      <code>
        {snippetParts(snippet).map((part, i) => (
          <span key={i} className={`pv-dp-${part.kind}`}>
            {part.text}
          </span>
        ))}
      </code>
    </pre>
  );
}
