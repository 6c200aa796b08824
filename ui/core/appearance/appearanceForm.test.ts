import { describe, expect, it } from 'vitest';
import { buildAppearanceDocument, readAppearance, renameFromTitle, type AppearanceForm } from './appearanceForm';

const bot = { name: 'Acme Support' };

describe('readAppearance', () => {
  it.each([
    ['an empty document', '{}'],
    ['text that is not JSON', '{"title": '],
    ['a JSON value that is not an object', '["title"]'],
  ])('opens %s with the defaults and the bot name as the title', (_, appearance) => {
    const form = readAppearance({ ...bot, appearance });
    expect(form).toMatchObject({
      title: 'Acme Support',
      titleChecked: true,
      welcomeMessageChecked: false,
      placeHolderChecked: false,
      suggestionsChecked: false,
      suggestions: [],
      enableDocumentUpload: true,
      allowEndUserModelSelection: true,
      headerBg: '#004790',
      windowBg: '#F0F8FF',
      userBubble: '#004790',
      botBubble: '#FFFFFF',
      sendBtn: '#004790',
      side: 'right',
      sound: 'notification-1',
      leadShownAfter: 2,
      voiceLanguage: 'en-US',
    });
    expect(form.leadFields).toEqual({
      nameInput: { visible: true, required: false, placeholder: '' },
      emailInput: { visible: true, required: false, placeholder: '' },
      phoneInput: { visible: false, required: false, placeholder: '' },
      messageInput: { visible: false, required: false, placeholder: '' },
    });
  });

  it('reads the older keys a document may carry', () => {
    const form = readAppearance({
      ...bot,
      appearance: JSON.stringify({
        chatTitle: ' Help desk ',
        greetingMessage: 'Hello!',
        inputPlaceholder: 'Ask away',
        quickReplies: 'Where is my order?\n  \n Returns \r\nTalk to a human',
        accentColor: '#123456',
      }),
    });
    expect(form).toMatchObject({
      title: ' Help desk ',
      titleChecked: true,
      welcomeMessage: 'Hello!',
      welcomeMessageChecked: true,
      placeholderText: 'Ask away',
      placeHolderChecked: true,
      suggestions: ['Where is my order?', 'Returns', 'Talk to a human'],
      suggestionsChecked: true,
      headerBg: '#123456',
    });
  });

  it.each([
    [
      'object items by their first text key',
      { sampleQuestions: [{ label: ' A ' }, { question: 'B' }, { value: ' ', text: 'C' }, 7] },
      ['A', 'B', 'C'],
    ],
    [
      'at most eight',
      { suggestions: Array.from({ length: 10 }, (_, i) => `Q${String(i)}`) },
      ['Q0', 'Q1', 'Q2', 'Q3', 'Q4', 'Q5', 'Q6', 'Q7'],
    ],
    ['suggestions before quick replies', { suggestions: [{ value: 'new' }], quickReplies: 'old' }, ['new']],
  ])('takes suggestions: %s', (_, doc, expected) => {
    expect(readAppearance({ ...bot, appearance: JSON.stringify(doc) }).suggestions).toEqual(expected);
  });

  it.each([
    [undefined, 2],
    ['0', 2],
    ['soon', 2],
    ['7', 7],
    ['150', 99],
    ['-3', 1],
  ])('shows the lead form after %s messages as %i', (stored, expected) => {
    const appearance = JSON.stringify({ leadFormFields: { formShownAfterMessage: stored } });
    expect(readAppearance({ ...bot, appearance }).leadShownAfter).toBe(expected);
  });

  it('lets stored switches win, and the record over the document', () => {
    const form = readAppearance({
      ...bot,
      showCitations: false,
      voiceLanguage: 'de-DE',
      appearance: JSON.stringify({
        title: 'Hidden',
        titleChecked: false,
        showCitations: true,
        voiceInputEnabled: true,
        voiceLanguage: 'fr-FR',
        enableDocumentUpload: false,
        brandingCustomization: {
          chatIconOrientation: 'left',
          messageSound: { isEnabled: true, sound: 'notification-3' },
        },
        leadFormFields: {
          phoneInput: { isVisible: true, isRequired: true, placeholder: 'Mobile' },
          nameInput: { isVisible: false },
        },
      }),
    });
    expect(form).toMatchObject({
      title: 'Hidden',
      titleChecked: false,
      showCitations: false,
      voiceInputEnabled: true,
      voiceLanguage: 'de-DE',
      enableDocumentUpload: false,
      side: 'left',
      soundEnabled: true,
      sound: 'notification-3',
    });
    expect(form.leadFields.phoneInput).toEqual({ visible: true, required: true, placeholder: 'Mobile' });
    expect(form.leadFields.nameInput.visible).toBe(false);
  });
});

describe('buildAppearanceDocument', () => {
  const legacy = JSON.stringify({
    chatTitle: 'Help desk',
    quickReplies: 'Where is my order?\nReturns',
    widgetVersion: 3,
    brandingCustomization: { logo: 'old-logo', fontFamily: 'Inter', messageSound: { volume: 0.4 } },
    leadFormFields: { nameInput: { label: 'Your name' }, extra: true },
    whiteLabelCustomization: { partner: 'x' },
  });
  const edit = (change: (form: AppearanceForm) => void) => {
    const form = readAppearance({ ...bot, appearance: legacy });
    change(form);
    return form;
  };

  it('writes the editor keys over the stored document and keeps the keys it does not know', () => {
    const doc = buildAppearanceDocument(
      legacy,
      edit((form) => {
        form.suggestions = ['Where is my order?', '  ', ' Returns '];
      }),
      { kind: 'keep' },
    );
    expect(doc).toMatchObject({
      chatTitle: 'Help desk',
      quickReplies: 'Where is my order?\nReturns',
      widgetVersion: 3,
      title: 'Help desk',
      titleChecked: true,
      suggestions: [{ value: 'Where is my order?' }, { value: ' Returns ' }],
      brandingCustomization: { logo: 'old-logo', fontFamily: 'Inter', messageSound: { volume: 0.4, isEnabled: false } },
      leadFormFields: { extra: true, formShownAfterMessage: '2', nameInput: { label: 'Your name', isVisible: true } },
      whiteLabelCustomization: { partner: 'x', hideDefaultBranding: false },
    });
  });

  it.each([
    ['a new logo', { kind: 'uploaded', id: 'f9' } as const, 'f9'],
    ['a removed logo', { kind: 'removed' } as const, ''],
    ['an untouched logo', { kind: 'keep' } as const, 'old-logo'],
  ])('stores %s', (_, logo, expected) => {
    expect(
      buildAppearanceDocument(
        legacy,
        edit(() => undefined),
        logo,
      ).brandingCustomization?.logo,
    ).toBe(expected);
  });

  it('writes a hidden lead field as not required and custom branding off with its text kept', () => {
    const doc = buildAppearanceDocument(
      legacy,
      edit((form) => {
        form.leadFields.emailInput = { visible: false, required: true, placeholder: 'you@' };
        form.hideDefaultBranding = false;
        form.customBrandingEnabled = true;
        form.customBrandingText = 'By Acme';
      }),
      { kind: 'keep' },
    );
    expect(doc.leadFormFields?.emailInput).toEqual({ isVisible: false, isRequired: false, placeholder: 'you@' });
    expect(doc.whiteLabelCustomization?.customBranding).toEqual({ isEnabled: false, brandingText: 'By Acme' });
  });

  it('replaces text that was not JSON by a complete document', () => {
    const doc = buildAppearanceDocument('not json', readAppearance({ ...bot, appearance: 'not json' }), {
      kind: 'keep',
    });
    expect(readAppearance({ ...bot, appearance: JSON.stringify(doc) })).toEqual(
      readAppearance({ ...bot, appearance: '{}' }),
    );
    expect(doc.brandingCustomization?.chatWindowHeaderBgColor).toBe('#004790');
  });
});

describe('renameFromTitle', () => {
  it.each([
    [' Acme Helper ', true, 'Acme Helper'],
    ['Acme Support ', true, undefined],
    ['   ', true, undefined],
    ['Acme Helper', false, undefined],
  ])('title %j with the switch %s renames to %j', (title, titleChecked, expected) => {
    const form = { ...readAppearance({ ...bot, appearance: '{}' }), title, titleChecked };
    expect(renameFromTitle(form, 'Acme Support')).toBe(expected);
  });
});
