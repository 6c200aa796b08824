import { config } from '../config';
import { probeBackend } from './probe';
import { Reachability } from './reachability';

/** The host's event after the machine woke from sleep. */
export const RESUMED_EVENT = 'power:resumed';

/** The UI's one view of whether the backend can be reached; the API client feeds it. */
export const reachability = new Reachability({ probe: () => probeBackend(config.apiBase) });
