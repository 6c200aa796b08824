import type { ViewId } from '../../core/permissions/views';

/** What the record views need from the frame: a way to open the chat view. */
export interface RecordViewProps {
  navigate: (view: ViewId) => void;
}
