import { AppointmentsCard } from '../phoneline/appointments/AppointmentsCard';
import { RecentCallsCard } from '../phoneline/calls/RecentCallsCard';
import type { PhoneLineRecordsProps } from '../phoneline/phoneLineSlots';

/** The phone-line view's records: its parts' two cards, handed in through the view's slot. */
export default function PhoneLineRecords(props: PhoneLineRecordsProps) {
  return (
    <>
      <AppointmentsCard {...props} />
      <RecentCallsCard {...props} />
    </>
  );
}
