/**
 * The place under the title bar where the update banner shows. Empty until the
 * update service's hook lands; the frame already reserves its position.
 */
export function UpdateBannerSlot() {
  return null;
}
