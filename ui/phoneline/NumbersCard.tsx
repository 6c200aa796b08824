import { Button } from '@mantine/core';
import type { VoiceNumber } from './types';
import { numberPlace } from './voiceLineRules';

export function NumbersCard(props: {
  numbers: VoiceNumber[];
  onBuy: () => void;
  onRelease: (number: VoiceNumber) => void;
}) {
  return (
    <section className="pv-records-card" aria-labelledby="pv-pl-numbers">
      <div className="pv-row">
        <h2 id="pv-pl-numbers">Phone numbers</h2>
        <span className="pv-spacer" />
        <Button variant="light" onClick={props.onBuy}>
          ＋ Buy a number
        </Button>
      </div>
      {props.numbers.length === 0 ? (
        <p className="pv-muted">No numbers yet — buy one to go live.</p>
      ) : (
        <ul className="pv-pl-numbers">
          {props.numbers.map((number) => (
            <li key={number.e164} className="pv-pl-number">
              <strong className="pv-pl-e164">{number.e164}</strong>
              <span className="pv-muted">{numberPlace(number)}</span>
              <span className="pv-spacer" />
              <Button
                variant="subtle"
                color="red"
                className="pv-pl-release"
                aria-label={`Release ${number.e164}`}
                onClick={() => {
                  props.onRelease(number);
                }}
              >
                Release
              </Button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
