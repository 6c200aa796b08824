import PhoneLineView from '../phoneline/PhoneLineView';
import { type PhoneLineSlots, PhoneLineSlotsContext } from '../phoneline/phoneLineSlots';
import PhoneLineRecords from './PhoneLineRecords';

const SLOTS: PhoneLineSlots = { Records: PhoneLineRecords };

/** The phone line with the cards its parts build put in place (a feature may not import its own parts). */
export default function PhoneLineWithRecords() {
  return (
    <PhoneLineSlotsContext.Provider value={SLOTS}>
      <PhoneLineView />
    </PhoneLineSlotsContext.Provider>
  );
}
