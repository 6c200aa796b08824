import { describe, expect, it } from 'vitest';
import { contrastTextColor, readSuggestions, readWidgetLook } from './widgetLook';

describe('readWidgetLook', () => {
  it.each(['not json', '[1,2]', '"text"', '', null, undefined])('uses the defaults for %j', (appearance) => {
    expect(readWidgetLook(appearance)).toEqual({
      title: undefined,
      welcomeMessage: undefined,
      placeholder: undefined,
      headerBg: '#2B4B8C',
      windowBg: '#EEF3FC',
      userBubble: '#0A3B77',
      botBubble: undefined,
      sendBtn: '#8B9DC9',
      enableDocumentUpload: true,
      allowEndUserModelSelection: true,
      footer: { kind: 'default' },
    });
    expect(readSuggestions(appearance)).toEqual([]);
  });

  it.each([
    [{ title: ' Acme ' }, 'Acme'],
    [{ title: 'Acme', titleChecked: false }, undefined],
    [{ title: ' ', chatTitle: 'Chat', titleChecked: true }, 'Chat'],
    [{ chatbotTitle: 'Bot' }, 'Bot'],
    [{ titleChecked: true }, undefined],
  ])('title from %j', (doc, title) => {
    expect(readWidgetLook(JSON.stringify(doc)).title).toBe(title);
  });

  it('reads welcome text, placeholder, colours and switches', () => {
    const look = readWidgetLook(
      JSON.stringify({
        greetingMessage: 'Hi there',
        inputPlaceholder: 'Type…',
        placeHolderChecked: true,
        accentColor: '#112233',
        brandingCustomization: {
          chatWindowBgColor: '#ffffff',
          botMessageBgColor: '#eeeeee',
          sendMessageBtnColor: '#000000',
        },
        enableDocumentUpload: false,
        allowEndUserModelSelection: 'no',
      }),
    );
    expect(look).toMatchObject({
      welcomeMessage: 'Hi there',
      placeholder: 'Type…',
      headerBg: '#112233',
      windowBg: '#ffffff',
      botBubble: '#eeeeee',
      sendBtn: '#000000',
      enableDocumentUpload: false,
      allowEndUserModelSelection: true,
    });
  });

  it.each([
    [
      { hideDefaultBranding: true, customBranding: { isEnabled: true, brandingText: ' By Acme ' } },
      { kind: 'custom', text: 'By Acme' },
    ],
    [{ hideDefaultBranding: true, customBranding: { isEnabled: false, brandingText: 'By Acme' } }, undefined],
    [{ hideDefaultBranding: true }, undefined],
    [{ hideDefaultBranding: false, customBranding: { isEnabled: true, brandingText: 'x' } }, { kind: 'default' }],
  ])('footer from %j', (whiteLabelCustomization, footer) => {
    expect(readWidgetLook(JSON.stringify({ whiteLabelCustomization })).footer).toEqual(footer);
  });
});

describe('readSuggestions', () => {
  it('offers the first four, trimmed, without blanks', () => {
    const suggestions = [{ value: ' One ' }, 'Two', { value: '' }, { other: 1 }, 'Three', { value: 'Four' }, 'Five'];
    expect(readSuggestions(JSON.stringify({ suggestions }))).toEqual(['One', 'Two', 'Three', 'Four']);
  });
  it('offers none when switched off', () => {
    expect(readSuggestions(JSON.stringify({ suggestions: ['a'], suggestionsChecked: false }))).toEqual([]);
  });
});

describe('contrastTextColor', () => {
  it.each([
    ['#ffffff', '#0B213C'],
    ['EEF3FC', '#0B213C'],
    ['#2B4B8C', '#fff'],
    ['#a0a0a0', '#fff'], // luminance exactly 160 is not above it
    ['#a1a1a1', '#0B213C'],
    ['#fff', '#fff'],
    ['red', '#fff'],
    ['', '#fff'],
  ])('%s → %s', (background, text) => {
    expect(contrastTextColor(background)).toBe(text);
  });
});
