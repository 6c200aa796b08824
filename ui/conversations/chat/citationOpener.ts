import { api } from '../../core/api/ApiClient';
import { openExternalUrl } from '../../core/links/openExternalUrl';
import { citationDownloadUrl } from './api';
import type { CitationView } from './citationView';

/** Opens a citation: web pages directly, uploaded documents through a download link. */
export async function openCitation(view: CitationView, chatbotId: string | undefined): Promise<void> {
  if (view.url !== undefined) {
    openExternalUrl(view.url);
    return;
  }
  if (view.s3Uri === undefined || !chatbotId) return;
  try {
    const link = await citationDownloadUrl(api, chatbotId, view.s3Uri);
    if (link) openExternalUrl(link);
    else console.warn('citation download: no link for', view.s3Uri);
  } catch (error) {
    console.warn('citation download failed', error);
  }
}
