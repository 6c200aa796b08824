import { useInfiniteQuery, useMutation } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { driveFilesQuery, importDriveFiles } from './api';
import {
  cutDrivePath,
  DRIVE_ROOT,
  type DriveCrumb,
  type DriveImportOutcome,
  driveImportOutcome,
  driveRows,
  toggleDriveSelection,
} from './driveRules';

const SEARCH_DELAY_MS = 350;

/** What the import dialog shows and does while it is open: the path, the search, the pages, the selection and the import. */
export function useDriveBrowser(chatbotId: string, opened: boolean, onImported: () => void) {
  const [path, setPath] = useState<DriveCrumb[]>([DRIVE_ROOT]);
  const [searchText, setSearchText] = useState('');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<string[]>([]);
  const [outcome, setOutcome] = useState<DriveImportOutcome | null>(null);
  const [done, setDone] = useState(false);
  const folder = path[path.length - 1] ?? DRIVE_ROOT;

  useEffect(() => {
    const timer = setTimeout(() => {
      setSearch(searchText.trim());
    }, SEARCH_DELAY_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [searchText]);

  const files = useInfiniteQuery({ ...driveFilesQuery(folder.id, search), enabled: opened });
  const rows = driveRows(files.data?.pages.flatMap((page) => page.files) ?? []);
  const moreFailed = files.isFetchNextPageError;

  const importing = useMutation({
    mutationFn: (ids: string[]) => importDriveFiles(api, chatbotId, ids),
    onMutate: () => {
      setOutcome(null);
    },
    onSuccess: (result) => {
      const next = driveImportOutcome(result);
      setOutcome(next);
      if (next.kind === 'imported') {
        setSelected([]);
        setDone(true);
        onImported();
      }
    },
    onError: (error) => {
      setOutcome({ kind: 'failed', text: failureText(error, 'Import failed') });
    },
  });

  // A new folder or the root again: the search empties at once, not after the delay.
  const goTo = (next: DriveCrumb[]) => {
    setPath(next);
    setSearchText('');
    setSearch('');
  };

  return {
    path,
    cutTo: (index: number) => {
      goTo(cutDrivePath(path, index));
    },
    openFolder: (crumb: DriveCrumb) => {
      goTo([...path, crumb]);
    },
    searchText,
    setSearchText,
    search,
    rows,
    loading: opened && files.isPending,
    failure: files.isError && !moreFailed ? failureText(files.error, 'Could not list Drive files') : null,
    hasMore: files.hasNextPage,
    loadingMore: files.isFetchingNextPage,
    moreFailure: moreFailed ? failureText(files.error, 'Could not load more files') : null,
    loadMore: () => void files.fetchNextPage(),
    selected,
    toggle: (id: string) => {
      setSelected((current) => toggleDriveSelection(current, id));
    },
    outcome,
    done,
    importing: importing.isPending,
    startImport: () => {
      importing.mutate(selected);
    },
    /** Everything back as it was when the dialog first opened. */
    reset: () => {
      goTo([DRIVE_ROOT]);
      setSelected([]);
      setOutcome(null);
      setDone(false);
    },
  };
}

export type DriveBrowser = ReturnType<typeof useDriveBrowser>;
