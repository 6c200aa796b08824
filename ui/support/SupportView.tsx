import './support.css';
import { Button, Textarea, TextInput } from '@mantine/core';
import { config } from '../core/config';
import { NAME_MAX, phoneDigits } from './supportForm';
import { useSupportForm } from './useSupportForm';

const SUPPORT_EMAIL = `support@${new URL(config.website).hostname.replace(/^www\./, '')}`;

const required = (
  <span className="pv-sup-required" aria-hidden="true">
    {' *'}
  </span>
);

/** The contact page: a band, the other ways to reach the team, and the message form. */
export default function SupportView() {
  const support = useSupportForm();
  const { form, update } = support;
  return (
    <div className="pv-sup-page">
      <header className="pv-sup-band">
        <span className="pv-sup-pill">💬 Get in Touch</span>
        <h1>Have Questions? Let’s Talk!</h1>
        <p>
          We’re here to help! Whether you have inquiries about our chatbot solutions, need support, or want a custom
          plan, please reach out to us
        </p>
      </header>
      <div className="pv-sup-columns">
        <aside className="pv-sup-aside">
          <h2>Other ways to reach us</h2>
          <p>
            Prefer a direct line? Use any of the options below. Our team typically responds within one business day.
          </p>
          <div className="pv-sup-card pv-sup-way">
            <span aria-hidden="true">✉️</span>
            <div>
              <div className="pv-sup-way-title">EMAIL US</div>
              <div className="pv-sup-way-text">{SUPPORT_EMAIL}</div>
            </div>
          </div>
          <div className="pv-sup-card pv-sup-way">
            <span aria-hidden="true">🕐</span>
            <div>
              <div className="pv-sup-way-title">RESPONSE TIME</div>
              <div className="pv-sup-way-text">Within 24 hours</div>
            </div>
          </div>
        </aside>
        <form
          className="pv-sup-card pv-sup-form"
          aria-labelledby="pv-sup-form-title"
          noValidate
          onSubmit={(event) => {
            event.preventDefault();
            support.submit();
          }}
        >
          <h2 id="pv-sup-form-title">Send us a message</h2>
          <p className="pv-sup-muted">Fill out the form and we’ll get back to you promptly.</p>
          <p className="pv-sup-muted">Required fields are marked with *</p>
          {support.problems.length > 0 && (
            <div className="pv-sup-errors" role="alert">
              <strong>Please fix the following:</strong>
              <ul>
                {support.problems.map((problem) => (
                  <li key={problem}>{problem}</li>
                ))}
              </ul>
            </div>
          )}
          {support.sent && (
            <p className="pv-sup-success" role="status">
              ✅ Thanks, we received your message and will get back to you within 24 hours.
            </p>
          )}
          <div className="pv-sup-grid">
            <TextInput
              label={<>Name{required}</>}
              required
              withAsterisk={false}
              maxLength={NAME_MAX}
              placeholder="Your name"
              value={form.name}
              onChange={(event) => {
                update('name', event.currentTarget.value);
              }}
            />
            <TextInput
              label={<>Email{required}</>}
              required
              withAsterisk={false}
              type="email"
              placeholder="you@company.com"
              value={form.email}
              onChange={(event) => {
                update('email', event.currentTarget.value);
              }}
            />
            <fieldset className="pv-sup-phone">
              <legend>Phone Number</legend>
              <div className="pv-sup-phone-fields">
                <TextInput
                  className="pv-sup-code"
                  aria-label="Country code"
                  placeholder="+1"
                  maxLength={5}
                  value={form.countryCode}
                  onChange={(event) => {
                    update('countryCode', event.currentTarget.value);
                  }}
                />
                <TextInput
                  className="pv-sup-number"
                  aria-label="Phone number"
                  placeholder="555 000 1234"
                  maxLength={20}
                  inputMode="tel"
                  value={form.phone}
                  onChange={(event) => {
                    update('phone', phoneDigits(event.currentTarget.value));
                  }}
                />
              </div>
            </fieldset>
            <TextInput
              label="Company Name"
              placeholder="Your company"
              value={form.companyName}
              onChange={(event) => {
                update('companyName', event.currentTarget.value);
              }}
            />
            <Textarea
              className="pv-sup-message"
              label={<>Message{required}</>}
              required
              withAsterisk={false}
              rows={5}
              placeholder="Tell us how we can help…"
              value={form.message}
              onChange={(event) => {
                update('message', event.currentTarget.value);
              }}
            />
          </div>
          <Button type="submit" fullWidth className="pv-sup-send" loading={support.sending} disabled={support.sending}>
            {support.sending ? 'Sending…' : 'Send Message'}
          </Button>
        </form>
      </div>
    </div>
  );
}
