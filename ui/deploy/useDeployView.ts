import { useQuery } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { failureText } from '../core/api/failureText';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import { config } from '../core/config';
import { exportTypedFile } from '../core/files/exportFile';
import { usePermissions } from '../core/permissions/usePermissions';
import { chatbotQuery } from './api';
import { deployLinks } from './deployLinks';
import { encodeQr } from './encodeQr';
import { renderQrSvg } from './renderQrSvg';

export type DeploySection = 'share' | 'widget' | 'embed' | 'security';

/** The current bot (fresh from its own key once loaded), its links and QR code, and the QR download. */
export function useDeployView() {
  const current = useCurrentChatbot();
  const listed = current.chatbot;
  const fresh = useQuery({ ...chatbotQuery(listed?.id ?? ''), enabled: listed !== undefined });
  const chatbot = fresh.data?.id === listed?.id ? (fresh.data ?? listed) : listed;
  const canEdit = usePermissions().can('appearance', 'edit');
  const [section, setSection] = useState<DeploySection>('share');
  const [saveFailure, setSaveFailure] = useState<string | null>(null);

  const botId = listed?.id;
  const links = botId === undefined ? undefined : deployLinks(config.siteBase, botId);
  const shareLink = links?.shareLink;
  // Recomputed only when the bot changes.
  const qr = useMemo(() => (shareLink === undefined ? null : encodeQr(shareLink)), [shareLink]);

  const downloadQr = () => {
    if (qr === null || botId === undefined) return;
    setSaveFailure(null);
    exportTypedFile(`palvinor-qr-${botId}.svg`, renderQrSvg(qr), 'image/svg+xml;charset=utf-8').catch(
      (failure: unknown) => {
        setSaveFailure(failureText(failure, 'Could not save the QR code'));
      },
    );
  };

  return {
    chatbot,
    loading: current.loading,
    empty: current.empty,
    canEdit,
    section,
    setSection,
    links,
    qr,
    downloadQr,
    saveFailure,
  };
}
