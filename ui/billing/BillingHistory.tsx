import { Loader } from '@mantine/core';
import { openExternalUrl } from '../core/links/openExternalUrl';
import { billingDate, currencyAmount } from './billingText';
import type { Invoice } from './types';

const STATUS_TONE: Record<string, string> = { paid: 'green', open: 'accent', void: 'red', uncollectible: 'red' };

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** The account's invoices, newest first. */
export function BillingHistory({ invoices, loading }: { invoices: Invoice[] | undefined; loading: boolean }) {
  return (
    <section className="pv-bill-history" aria-labelledby="pv-bill-history-title">
      <h2 id="pv-bill-history-title" className="pv-bill-caption">
        BILLING HISTORY
      </h2>
      {loading ? (
        <Loader size="sm" aria-label="Loading invoices" />
      ) : !invoices || invoices.length === 0 ? (
        <p className="pv-muted">No invoices yet.</p>
      ) : (
        <table>
          <thead>
            <tr>
              <th scope="col">DATE</th>
              <th scope="col">DESCRIPTION</th>
              <th scope="col">AMOUNT</th>
              <th scope="col">STATUS</th>
              <th scope="col">
                <span className="pv-bill-hidden">Actions</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {invoices.map((invoice) => {
              const status = invoice.status ?? '';
              return (
                <tr key={invoice.id}>
                  <td>{billingDate(invoice.date)}</td>
                  <td>
                    {[invoice.description, invoice.number].find((text) => text !== undefined && text !== '') ?? '—'}
                  </td>
                  <td>{currencyAmount(invoice.amount ?? 0, invoice.currency?.toUpperCase())}</td>
                  <td className={`pv-bill-invoice-${STATUS_TONE[status] ?? 'muted'}`}>{capitalised(status)}</td>
                  <td className="pv-bill-invoice-actions">
                    {invoice.invoiceUrl && (
                      <button
                        type="button"
                        title="View invoice"
                        aria-label="View invoice"
                        onClick={() => openExternalUrl(invoice.invoiceUrl ?? '')}
                      >
                        👁
                      </button>
                    )}
                    {invoice.invoicePdf && (
                      <button
                        type="button"
                        title="Download PDF"
                        aria-label="Download PDF"
                        onClick={() => openExternalUrl(invoice.invoicePdf ?? '')}
                      >
                        ⬇
                      </button>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
