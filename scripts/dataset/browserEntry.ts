// The data set in one script for a page: `window.ostrelDataset.load(options)`
// fills the page's stores (see loadDataset.ts), `plan(options)` answers the plan.
import { loadDataset } from './loadDataset';
import { planDataset } from './plan';

declare global {
  interface Window {
    ostrelDataset: { load: typeof loadDataset; plan: typeof planDataset };
  }
}

window.ostrelDataset = { load: loadDataset, plan: planDataset };
