import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { exportTextFile } from '../../core/files/exportFile';
import type { PhoneLineRecordsProps } from '../phoneLineSlots';
import type { VoiceCall } from '../voiceCall';
import { callsQuery, fetchAllCalls } from './api';
import { callsCsv, callsCsvName } from './callsCsv';
import { transcriptFileName, transcriptText } from './transcriptText';

const NO_CALLS: VoiceCall[] = [];

/** The recent-calls card: its list, the calls export and the open transcript. */
export function useRecentCalls({ chatbotId, recentCalls, reportStatus }: PhoneLineRecordsProps) {
  const list = useQuery(callsQuery(chatbotId));
  // Until the list has come, the overview's latest calls stand in for it.
  const calls = list.data?.calls ?? recentCalls ?? NO_CALLS;
  const [exporting, setExporting] = useState(false);
  const [openCall, setOpenCall] = useState<VoiceCall | null>(null);

  const exportCsv = async () => {
    setExporting(true);
    try {
      const all = await fetchAllCalls(api, chatbotId);
      const written = await exportTextFile(callsCsvName(new Date()), callsCsv(all));
      if (written) reportStatus(`Exported ${all.length} calls`);
    } catch (error) {
      reportStatus(failureText(error, 'Calls export failed'));
    } finally {
      setExporting(false);
    }
  };

  const downloadTranscript = async (call: VoiceCall) => {
    try {
      await exportTextFile(transcriptFileName(call), transcriptText(call));
    } catch {
      // A transcript that could not be saved stays readable in the dialog; nothing to add.
    }
  };

  return {
    calls,
    loading: list.isPending && calls.length === 0,
    exporting,
    exportCsv,
    openCall,
    setOpenCall,
    downloadTranscript,
  };
}
