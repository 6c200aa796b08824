/** The plan's upload limits for chat documents. */
export interface UploadLimits {
  allowedMimeTypes?: string[];
  canUploadMore?: boolean;
  currentFileCount?: number;
  maxFiles?: number;
  maxFileSize?: number;
  hasEnoughCreditsForUpload?: boolean;
  uploadCreditCost?: number;
}

export interface CandidateFile {
  name: string;
  type: string;
  size: number;
}

const EXTENSIONS: Record<string, string[]> = {
  'application/pdf': ['.pdf'],
  'application/msword': ['.doc'],
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document': ['.docx'],
  'text/plain': ['.txt'],
  'text/csv': ['.csv'],
  'text/markdown': ['.md'],
  'application/vnd.ms-excel': ['.xls'],
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet': ['.xlsx'],
  'image/jpeg': ['.jpg', '.jpeg'],
  'image/png': ['.png'],
  'image/gif': ['.gif'],
  'image/webp': ['.webp'],
};

export const DEFAULT_ACCEPT = '.pdf,.doc,.docx,.txt,.md,.csv,.xls,.xlsx,.jpg,.jpeg,.png,.gif';

/** The file picker's accept list for the allowed types. */
export function acceptList(limits: UploadLimits | undefined): string {
  const extensions = (limits?.allowedMimeTypes ?? []).flatMap((type) => EXTENSIONS[type] ?? []);
  return extensions.length > 0 ? extensions.join(',') : DEFAULT_ACCEPT;
}

/** Why a file is refused, or null when it may be attached. Checks run in a fixed order. */
export function refusal(file: CandidateFile, limits: UploadLimits): string | null {
  if (limits.canUploadMore === false && (limits.currentFileCount ?? 0) > 0) {
    return `File limit reached (${limits.currentFileCount ?? 0}/${limits.maxFiles ?? 0} files on your plan).`;
  }
  const allowed = limits.allowedMimeTypes ?? [];
  if (allowed.length > 0 && !allowed.includes(file.type)) {
    return `"${file.name}" is not a supported file type on your plan.`;
  }
  if (limits.maxFileSize !== undefined && file.size > limits.maxFileSize) {
    const megabytes = Math.round(limits.maxFileSize / 1024 / 1024);
    return `"${file.name}" exceeds your plan's ${megabytes}MB file size limit.`;
  }
  if (limits.hasEnoughCreditsForUpload === false) {
    const cost = limits.uploadCreditCost !== undefined && limits.uploadCreditCost !== 0 ? limits.uploadCreditCost : 2;
    return `Not enough message credits — each upload costs ${cost} credits.`;
  }
  return null;
}

/** Splits chosen files into those to attach and the error line (the last refusal wins). */
export function screenFiles<F extends CandidateFile>(
  files: readonly F[],
  limits: UploadLimits | undefined,
): { accepted: F[]; error: string | null } {
  if (!limits) return { accepted: [...files], error: null };
  const accepted: F[] = [];
  let error: string | null = null;
  for (const file of files) {
    const reason = refusal(file, limits);
    if (reason === null) accepted.push(file);
    else error = reason;
  }
  return { accepted, error };
}

export function sizeInMegabytes(bytes: number): string {
  return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

export function processingLabel(status: string): string {
  switch (status) {
    case 'extracting':
      return 'Extracting text…';
    case 'chunking':
      return 'Chunking document…';
    case 'embedding':
      return 'Generating embeddings…';
    case 'completed':
      return 'Ready for chat';
    case 'failed':
      return 'Processing failed';
    default:
      return 'Processing…';
  }
}
